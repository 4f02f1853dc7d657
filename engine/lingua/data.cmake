# Build-time data: the Debian sources are unpacked on this machine, the converter (run in the
# emulator) compiles them into bin/data/<Prefix>/. Every step depends on its inputs only, so a
# rebuild redoes nothing unless a source or rule table changed.
set(LINGUA_WORK ${CMAKE_CURRENT_BINARY_DIR}/work)
set(LINGUA_DATA ${SUITE_BIN_DIR}/data)
set(LINGUA_RULES ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(DICTD /usr/share/dictd)
file(MAKE_DIRECTORY ${LINGUA_WORK})
set(convert ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR} run $<TARGET_FILE:lingua-convert>)

foreach(dict mueller7 freedict-deu-rus freedict-fra-rus)
    add_custom_command(OUTPUT ${LINGUA_WORK}/${dict}.dict
        COMMAND gzip -dc ${DICTD}/${dict}.dict.dz > ${LINGUA_WORK}/${dict}.dict
        DEPENDS ${DICTD}/${dict}.dict.dz
        COMMENT "Unpacking ${dict}")
endforeach()

# The Russian generator comes from a language pair's package, of which only the data is needed. The
# paradigms it lists are compiled with how common each lemma is in the Russian text (ru.text, below).
add_custom_command(OUTPUT ${LINGUA_WORK}/ru-generator.att
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fetch-generator ${LINGUA_WORK}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fetch-generator ${CMAKE_CURRENT_SOURCE_DIR}/unpack-package
    COMMENT "Fetching and listing the Russian generator")
add_custom_command(OUTPUT ${LINGUA_WORK}/russian.morph ${LINGUA_WORK}/ru.lemmas ${LINGUA_WORK}/ru-paradigm-perfective.forms
    COMMAND ${convert} rumorph ${LINGUA_WORK}/russian.morph ${LINGUA_WORK}/ru-generator.att ${LINGUA_WORK}/ru.text
            ${LINGUA_WORK}/ru.lemmas ${LINGUA_WORK}/ru-paradigm-perfective.forms
    DEPENDS lingua-convert device_init ${LINGUA_WORK}/ru-generator.att ${LINGUA_WORK}/ru.text
    COMMENT "Compiling Russian paradigms and counting how common each lemma is")

# The part-of-speech model of a source language: a corpus Debian ships, analysed and tagged with
# the data of a language-pair package (unpacked here, its tools run natively), counted by the
# converter.
# lingua_tagger(LANG PACKAGE PAIR [ANALYSER file] [UNTAGGED] CORPUS...): ANALYSER, an analyser of
# our own instead of the package's; UNTAGGED, no tagger (the package has none this system can
# run): the converter decides between each word's readings.
function(lingua_tagger lang package pair)
    cmake_parse_arguments(F "UNTAGGED" "ANALYSER" "" ${ARGN})
    set(options)
    set(inputs ${F_UNPARSED_ARGUMENTS})
    if(F_ANALYSER)
        list(APPEND options --analyser ${F_ANALYSER})
        list(APPEND inputs ${F_ANALYSER})
    endif()
    if(F_UNTAGGED)
        list(APPEND options --untagged)
    endif()
    add_custom_command(OUTPUT ${LINGUA_WORK}/${lang}.tagged
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tag-corpus ${LINGUA_WORK} ${package} ${pair} ${LINGUA_WORK}/${lang}.tagged
                ${options} ${F_UNPARSED_ARGUMENTS}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tag-corpus ${CMAKE_CURRENT_SOURCE_DIR}/unpack-package ${inputs}
        COMMENT "Tagging the ${lang} corpus")
    lingua_count_tagger(${lang})
endfunction()
# The model counted from the corpus LANG.tagged.
function(lingua_count_tagger lang)
    add_custom_command(OUTPUT ${LINGUA_WORK}/${lang}.tagger ${LINGUA_WORK}/${lang}.classes
        COMMAND ${convert} tagger ${lang} ${LINGUA_WORK}/${lang}.tagger ${LINGUA_WORK}/${lang}.classes ${LINGUA_WORK}/${lang}.tagged
        DEPENDS lingua-convert device_init ${LINGUA_WORK}/${lang}.tagged
        COMMENT "Counting the ${lang} part-of-speech model")
endfunction()
file(GLOB english_corpus /usr/share/games/fortunes/*.u8)
lingua_tagger(en apertium-eng-spa eng-spa ${english_corpus})
# Russian: the package's tagger cannot be run (its model does not match its analyser's tags; its
# constraint grammar, tried, made the model worse), so the converter learns the model from the
# readings of an analyser made of the engine's own Russian forms.
add_custom_command(OUTPUT ${LINGUA_WORK}/ru-analyser.bin
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/russian-analyser ${LINGUA_WORK} ${LINGUA_WORK}/ru-generator.att ${LINGUA_WORK}/ru-analyser.bin
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/russian-analyser ${CMAKE_CURRENT_SOURCE_DIR}/unpack-package ${LINGUA_WORK}/ru-generator.att
    COMMENT "Compiling the analyser of the Russian corpus")
file(GLOB russian_corpus /usr/share/games/fortunes/ru/*.u8)
list(FILTER russian_corpus EXCLUDE REGEX "[$]")  # a name the build tool cannot quote
lingua_tagger(ru apertium-rus-ukr rus-ukr ANALYSER ${LINGUA_WORK}/ru-analyser.bin UNTAGGED ${russian_corpus})
# French: no fortunes; the French prose of Debian's French manual pages and reference.
add_custom_command(OUTPUT ${LINGUA_WORK}/fr.text
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/french-text ${LINGUA_WORK} ${LINGUA_WORK}/fr.text
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/french-text ${CMAKE_CURRENT_SOURCE_DIR}/unpack-package
    COMMENT "Gathering the French text")
lingua_tagger(fr apertium-fr-es fr-es ${LINGUA_WORK}/fr.text)

# The full forms of a language, listed from a language-pair package's transducer (unpacked here,
# listed natively with lt-paradigm) for the converter's full-form tables.
# lingua_forms(NAME PACKAGE FST [-a] POS...)
function(lingua_forms name package fst)
    add_custom_command(OUTPUT ${LINGUA_WORK}/${name}.forms
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/list-forms ${LINGUA_WORK} ${package} ${fst} ${LINGUA_WORK}/${name}.forms ${ARGN}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/list-forms ${CMAKE_CURRENT_SOURCE_DIR}/unpack-package
        COMMENT "Listing the ${name} forms"
        VERBATIM)
endfunction()
lingua_forms(en apertium-eng-spa eng-spa.automorf.bin -a n vblex adj adv)
lingua_forms(en-generated apertium-eng-spa spa-eng.autogen.bin n vblex adj)
# The perfective verbs: those the package's transducer lists by pattern (verbs of both aspects too)
# and, for a Russian source, also those only the paradigms hold (homonyms: написать¹).
lingua_forms(ru-perfective apertium-rus-ukr ukr-rus.autogen.bin "*<vblex><perf><tv><inf>" "*<vblex><perf><iv><inf>")
lingua_forms(fr apertium-fr-es fr-es.automorf.bin -a n vblex vbser vbhaver vbmod adj adv)
lingua_forms(fr-generated apertium-fr-es es-fr.autogen.bin n vblex vbmod)
# The proper names the analysers know (given names with their gender, family names, places).
lingua_forms(en-names apertium-eng-spa eng-spa.automorf.bin -a np)
lingua_forms(fr-names apertium-fr-es fr-es.automorf.bin -a np)

# An X-English dictionary of a Debian package, for the words the X-Russian one lacks.
# lingua_english_dictionary(PACKAGE NAME)
function(lingua_english_dictionary package name)
    add_custom_command(OUTPUT ${LINGUA_WORK}/${name}.index ${LINGUA_WORK}/${name}.dict
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fetch-dictionary ${LINGUA_WORK} ${package} ${name}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fetch-dictionary ${CMAKE_CURRENT_SOURCE_DIR}/unpack-package
        COMMENT "Fetching the ${name} dictionary")
endfunction()
lingua_english_dictionary(dict-freedict-deu-eng freedict-deu-eng)
lingua_english_dictionary(dict-freedict-fra-eng freedict-fra-eng)
# The German forms the German-English dictionary names (a noun's gender and plural, a strong
# verb's present, past and participle), listed as a generator's would be.
add_custom_command(OUTPUT ${LINGUA_WORK}/de.forms
    COMMAND ${convert} germanforms ${LINGUA_WORK}/de.forms ${LINGUA_WORK}/freedict-deu-eng.index ${LINGUA_WORK}/freedict-deu-eng.dict
    DEPENDS lingua-convert device_init ${LINGUA_WORK}/freedict-deu-eng.index ${LINGUA_WORK}/freedict-deu-eng.dict
    COMMENT "Listing the German forms")

set(LINGUA_COUNTRY_CATALOGUES /usr/share/locale/ru/LC_MESSAGES/iso_3166-1.mo /usr/share/locale/de/LC_MESSAGES/iso_3166-1.mo
    /usr/share/locale/fr/LC_MESSAGES/iso_3166-1.mo)
# The converter's options for a direction's NAMES and NAME_TEXT (in the caller's scope).
macro(lingua_names_options)
    if(F_NAMES)
        list(APPEND options names=${LINGUA_WORK}/${F_NAMES}.forms)
        list(APPEND inputs ${LINGUA_WORK}/${F_NAMES}.forms)
    endif()
    if(F_NAME_TEXT)
        list(APPEND options nametext=${LINGUA_WORK}/${F_NAME_TEXT}.text)
        list(APPEND inputs ${LINGUA_WORK}/${F_NAME_TEXT}.text)
    endif()
    # The countries' names in each language, from the ISO 3166 message catalogues (iso-codes).
    if(F_NAMES)
        list(APPEND options places=/usr/share/locale)
        list(APPEND inputs ${LINGUA_COUNTRY_CATALOGUES})
    endif()
endmacro()

# lingua_forward(PREFIX FORMAT SOURCE [WORDNET dir] [FORMS name] [TEXT lang] [SENSES lang] [PIVOT name SOURCE_TEXT lang]):
# TEXT, a Russian text whose common words are given first among a sense's translations; SENSES, the
# lemma counts of that text (ru.lemmas, made with the paradigms), by which a common sense moves
# before a rarer one the dictionary lists first; PIVOT, an
# X-English dictionary whose words the source lacks are translated through the English-Russian
# pairs (with SOURCE_TEXT, a text of X, only its common ones: in the text, or of many senses);
# ATTEST, pairs of another language's X-English and X-Russian dictionaries, by which the senses and
# translations other languages attest are read first;
# ASPECT, the perfective partners of the Russian imperfective verbs given (for the perfect's
# finished events); NAMES, an analyser's proper names (with NAME_TEXT, a text of the source language
# that tells a name from a word written alike)
function(lingua_forward prefix format source)
    cmake_parse_arguments(F "ASPECT" "WORDNET;FORMS;TEXT;SENSES;PIVOT;SOURCE_TEXT;NAMES;NAME_TEXT" "ATTEST" ${ARGN})
    set(out ${LINGUA_DATA}/${prefix})
    set(options)
    set(inputs)
    if(F_WORDNET)
        list(APPEND options wordnet=${F_WORDNET})
    endif()
    if(F_FORMS)
        list(APPEND options forms=${LINGUA_WORK}/${F_FORMS}.forms)
        list(APPEND inputs ${LINGUA_WORK}/${F_FORMS}.forms)
    endif()
    if(F_TEXT)
        list(APPEND options frequency=${LINGUA_WORK}/${F_TEXT}.text)
        list(APPEND inputs ${LINGUA_WORK}/${F_TEXT}.text)
    endif()
    if(F_SENSES)
        list(APPEND options lemmas=${LINGUA_WORK}/${F_SENSES}.lemmas)
        list(APPEND inputs ${LINGUA_WORK}/${F_SENSES}.lemmas)
    endif()
    if(F_PIVOT)
        list(APPEND options pivot=${LINGUA_WORK}/${F_PIVOT} englishpairs=${LINGUA_WORK}/ER.pairs english=${LINGUA_WORK}/en.text)
        list(APPEND inputs ${LINGUA_WORK}/${F_PIVOT}.index ${LINGUA_WORK}/${F_PIVOT}.dict ${LINGUA_WORK}/ER.pairs
             ${LINGUA_WORK}/en.text)
    endif()
    while(F_ATTEST)
        list(POP_FRONT F_ATTEST english russian)
        list(APPEND options attest=${LINGUA_WORK}/${english},${DICTD}/${russian}.index,${LINGUA_WORK}/${russian}.dict)
        list(APPEND inputs ${LINGUA_WORK}/${english}.index ${LINGUA_WORK}/${english}.dict ${DICTD}/${russian}.index
             ${LINGUA_WORK}/${russian}.dict)
    endwhile()
    if(F_ASPECT)
        list(APPEND options perfective=${LINGUA_WORK}/ru-perfective.forms aspect=${LINGUA_RULES}/russian.rules)
        list(APPEND inputs ${LINGUA_WORK}/ru-perfective.forms ${LINGUA_RULES}/russian.rules)
    endif()
    # Every direction into Russian takes the facts of Russian as a target.
    list(APPEND options russian=${LINGUA_RULES}/russian.rules)
    list(APPEND inputs ${LINGUA_RULES}/russian.rules)
    if(F_SOURCE_TEXT)
        list(APPEND options source=${LINGUA_WORK}/${F_SOURCE_TEXT}.text)
        list(APPEND inputs ${LINGUA_WORK}/${F_SOURCE_TEXT}.text)
    endif()
    lingua_names_options()
    add_custom_command(OUTPUT ${LINGUA_WORK}/${prefix}.stamp ${LINGUA_WORK}/${prefix}.pairs ${out}/subjects.txt
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${convert} forward ${prefix} ${out} ${LINGUA_WORK}/${prefix}.pairs ${LINGUA_RULES}/${prefix}.rules
                ${format} ${DICTD}/${source}.index ${LINGUA_WORK}/${source}.dict ${options}
        COMMAND ${CMAKE_COMMAND} -E touch ${LINGUA_WORK}/${prefix}.stamp
        DEPENDS lingua-convert device_init ${LINGUA_RULES}/${prefix}.rules ${LINGUA_WORK}/${source}.dict ${inputs}
        COMMENT "Compiling the ${prefix} dictionaries")
    lingua_common(${prefix})
endfunction()

# A text of a language Debian ships, for the converter to count how common each word is.
# lingua_text(LANG FILE...)
function(lingua_text lang)
    add_custom_command(OUTPUT ${LINGUA_WORK}/${lang}.text
        COMMAND cat ${ARGN} > ${LINGUA_WORK}/${lang}.text
        DEPENDS ${ARGN}
        COMMENT "Gathering the ${lang} text")
endfunction()
file(GLOB german_corpus /usr/share/games/fortunes/de/*.u8)
lingua_text(en ${english_corpus})
lingua_text(de ${german_corpus})
lingua_text(ru ${russian_corpus})

# lingua_inverse(PREFIX PAIRS... [FORMS name] [TEXT lang] [PIVOT name] [THROUGH dictionary pairs...]):
# FORMS, the target language's generated forms; TEXT, a text of the target language whose common
# words are preferred; PIVOT, an X-English dictionary through which the Russian words the pairs lack
# are translated (by the English-Russian pairs); THROUGH, for an English target, X-English
# dictionaries each with its X-Russian pairs, through which the Russian words the pairs lack are
# translated; NAMES and NAME_TEXT, the English names the Russian source writes in its letters.
function(lingua_inverse prefix)
    cmake_parse_arguments(F "" "FORMS;TEXT;PIVOT;NAMES;NAME_TEXT" "THROUGH" ${ARGN})
    set(out ${LINGUA_DATA}/${prefix})
    set(pairs)
    foreach(p IN LISTS F_UNPARSED_ARGUMENTS)
        list(APPEND pairs ${LINGUA_WORK}/${p}.pairs)
    endforeach()
    # Every Russian source shares the language's rules and takes its perfective verbs.
    list(APPEND pairs rules=${LINGUA_RULES}/russian.rules perfective=${LINGUA_WORK}/ru-perfective.forms
         perfective=${LINGUA_WORK}/ru-paradigm-perfective.forms)
    set(inputs ${pairs} ${LINGUA_RULES}/russian.rules ${LINGUA_WORK}/ru-perfective.forms ${LINGUA_WORK}/ru-paradigm-perfective.forms)
    list(FILTER inputs EXCLUDE REGEX "=")
    if(F_FORMS)
        list(APPEND pairs forms=${LINGUA_WORK}/${F_FORMS}.forms)
        list(APPEND inputs ${LINGUA_WORK}/${F_FORMS}.forms)
    endif()
    if(F_TEXT)
        list(APPEND pairs frequency=${LINGUA_WORK}/${F_TEXT}.text)
        list(APPEND inputs ${LINGUA_WORK}/${F_TEXT}.text)
    endif()
    if(F_PIVOT)
        list(APPEND pairs pivot=${LINGUA_WORK}/${F_PIVOT} englishpairs=${LINGUA_WORK}/ER.pairs)
        list(APPEND inputs ${LINGUA_WORK}/${F_PIVOT}.index ${LINGUA_WORK}/${F_PIVOT}.dict ${LINGUA_WORK}/ER.pairs)
    endif()
    set(options)
    lingua_names_options()
    list(APPEND pairs ${options})
    while(F_THROUGH)
        list(POP_FRONT F_THROUGH dictionary through_pairs)
        list(APPEND pairs through=${LINGUA_WORK}/${dictionary},${LINGUA_WORK}/${through_pairs}.pairs)
        list(APPEND inputs ${LINGUA_WORK}/${dictionary}.index ${LINGUA_WORK}/${dictionary}.dict ${LINGUA_WORK}/${through_pairs}.pairs)
    endwhile()
    add_custom_command(OUTPUT ${LINGUA_WORK}/${prefix}.stamp ${out}/subjects.txt
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${convert} inverse ${prefix} ${out} ${LINGUA_RULES}/${prefix}.rules ${pairs}
        COMMAND ${CMAKE_COMMAND} -E touch ${LINGUA_WORK}/${prefix}.stamp
        DEPENDS lingua-convert device_init ${LINGUA_RULES}/${prefix}.rules ${inputs}
        COMMENT "Compiling the ${prefix} dictionaries")
    lingua_common(${prefix})
endfunction()

# Every direction: the Russian paradigms, its about text and the licences of its sources.
function(lingua_common prefix)
    set(out ${LINGUA_DATA}/${prefix})
    add_custom_command(OUTPUT ${out}/russian.morph ${out}/about.txt ${out}/LICENCES.txt
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${LINGUA_WORK}/russian.morph ${out}/russian.morph
        COMMAND ${CMAKE_COMMAND} -E copy ${LINGUA_RULES}/${prefix}.about.txt ${out}/about.txt
        COMMAND ${CMAKE_COMMAND} -E copy ${LINGUA_RULES}/${prefix}.licences.txt ${out}/LICENCES.txt
        DEPENDS ${LINGUA_WORK}/russian.morph ${LINGUA_RULES}/${prefix}.about.txt ${LINGUA_RULES}/${prefix}.licences.txt)
    add_custom_target(lingua_data_${prefix} ALL
        DEPENDS ${LINGUA_WORK}/${prefix}.stamp ${out}/russian.morph ${out}/about.txt ${out}/LICENCES.txt)
    suite_device_data(lingua_data_${prefix})
endfunction()

# The direction's source-language part-of-speech model.
function(lingua_source_tagger prefix lang)
    set(out ${LINGUA_DATA}/${prefix})
    add_custom_command(OUTPUT ${out}/source.tagger ${out}/source.classes
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${LINGUA_WORK}/${lang}.tagger ${out}/source.tagger
        COMMAND ${CMAKE_COMMAND} -E copy ${LINGUA_WORK}/${lang}.classes ${out}/source.classes
        DEPENDS ${LINGUA_WORK}/${lang}.tagger ${LINGUA_WORK}/${lang}.classes)
    add_custom_target(lingua_tagger_${prefix} ALL DEPENDS ${out}/source.tagger ${out}/source.classes)
    add_dependencies(lingua_data_${prefix} lingua_tagger_${prefix})
    suite_device_data(lingua_tagger_${prefix})
endfunction()

lingua_forward(ER mueller mueller7 WORDNET /usr/share/wordnet FORMS en TEXT ru SENSES ru NAMES en-names NAME_TEXT en
               ATTEST freedict-deu-eng freedict-deu-rus freedict-fra-eng freedict-fra-rus)
lingua_source_tagger(ER en)
lingua_inverse(RE ER FORMS en-generated TEXT en NAMES en-names NAME_TEXT en THROUGH freedict-deu-eng GR freedict-fra-eng FR)
lingua_source_tagger(RE ru)
lingua_forward(GR wikdict freedict-deu-rus FORMS de TEXT ru PIVOT freedict-deu-eng SOURCE_TEXT de ASPECT NAMES en-names)
# German: no Debian package tags it. The German fortunes are read by the engine's own analyser
# with the GR data (its dictionaries and rules, compiled first), and the converter chooses between
# each word's readings itself, as for Russian.
add_custom_command(OUTPUT ${LINGUA_WORK}/de.tagged
    COMMAND ${CMAKE_SOURCE_DIR}/tools/device --prefix ${SUITE_DEVICE_DIR} run $<TARGET_FILE:lingua-readings>
            ${LINGUA_DATA}/GR ${LINGUA_WORK}/de.tagged ${german_corpus}
    DEPENDS lingua-readings device_init ${LINGUA_WORK}/GR.stamp ${german_corpus}
    COMMENT "Reading the de corpus")
lingua_count_tagger(de)
lingua_source_tagger(GR de)
lingua_forward(FR wikdict freedict-fra-rus FORMS fr TEXT ru PIVOT freedict-fra-eng ASPECT NAMES fr-names NAME_TEXT fr)
lingua_source_tagger(FR fr)
lingua_inverse(RG GR FORMS de TEXT de PIVOT freedict-deu-eng NAMES en-names NAME_TEXT en)
lingua_source_tagger(RG ru)
lingua_inverse(RF FR FORMS fr PIVOT freedict-fra-eng NAMES en-names NAME_TEXT en)
lingua_source_tagger(RF ru)
add_custom_target(lingua_data DEPENDS lingua_data_ER lingua_data_RE lingua_data_GR lingua_data_FR lingua_data_RG lingua_data_RF)
