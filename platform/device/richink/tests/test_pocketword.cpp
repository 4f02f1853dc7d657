/*
 * Checks the Pocket Word file code without any window: documents are written to bytes, read back
 * and compared, damaged in known places, or turned into Rich Text. Sample supplies the document
 * and Same compares two of them field by field. The byte offsets in the tests follow from the
 * fonts and paragraphs of Sample, so a change there moves them.
 */
#include <gtest/gtest.h>

#include "richink/pocketword.h"

namespace {

using pocketword::Document;

// The middle paragraph stays empty and the last one uses font 1 with two attributes combined, so
// the round trip covers both.
Document Sample() {
    Document d;
    d.fonts = {L"Tahoma", L"Courier New"};
    d.paragraphs.resize(3);
    d.paragraphs[0].segments = {{L"Привет, ", 0, 0}, {L"мир", 0, pocketword::kBold}};
    d.paragraphs[0].alignment = pocketword::kCentre;
    d.paragraphs[1].segments = {};
    d.paragraphs[2].segments = {{L"Grüße {à} \\ tous", 1, pocketword::kItalic | pocketword::kUnderline}};
    return d;
}

bool Same(const Document& a, const Document& b) {
    if (a.fonts != b.fonts || a.paragraphs.size() != b.paragraphs.size()) return false;
    for (size_t p = 0; p < a.paragraphs.size(); ++p) {
        const auto &x = a.paragraphs[p], &y = b.paragraphs[p];
        if (x.alignment != y.alignment || x.segments.size() != y.segments.size()) return false;
        for (size_t s = 0; s < x.segments.size(); ++s)
            if (x.segments[s].text != y.segments[s].text || x.segments[s].font != y.segments[s].font ||
                x.segments[s].attributes != y.segments[s].attributes)
                return false;
    }
    return true;
}

TEST(PocketWordFile, WhatIsWrittenReadsBackTheSame) {
    Document empty;
    empty.fonts = {L"Tahoma"};
    for (const Document& original : {Sample(), empty}) {
        auto bytes = pocketword::Write(original);
        ASSERT_TRUE(pocketword::LooksLikeDocument(bytes.data(), bytes.size()));
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "{\\pwi");
        Document read;
        ASSERT_TRUE(pocketword::Read(bytes.data(), bytes.size(), read));
        EXPECT_TRUE(Same(read, original));
    }
}

TEST(PocketWordFile, TheHeaderHasItsFixedPlaces) {
    auto bytes = pocketword::Write(Sample());
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 2);                  // font count after the preamble
    EXPECT_EQ(bytes[36], 'T');                                 // the first font's name, UTF-16
    EXPECT_EQ(bytes[37], 0);
    EXPECT_EQ(bytes[36 + 80], 'C');                            // 80-byte font records
    // 36 + 160 + 186 = 382. The three counts sit two bytes apart, at 382, 384 and 386, and each
    // gives the 3 paragraphs.
    size_t counts = 36 + 2 * 80 + 186;                         // after the document descriptor
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bytes[counts + 2 * i], 3);
}

TEST(PocketWordFile, EveryShortenedOrChangedDocumentIsRefused) {
    const auto good = pocketword::Write(Sample());
    Document read;
    // Each length from 0 up to one byte short is tried; the first one accepted ends the test.
    for (size_t n = 0; n < good.size(); ++n) {
        ASSERT_FALSE(pocketword::Read(good.data(), n, read)) << "cut at " << n;
        EXPECT_TRUE(read.paragraphs.empty());
    }
    struct Change {
        const char* name;
        size_t at;
        unsigned char value;
    };
    // Three 2-byte counts and 8 reserved bytes lead from 382 to the index at 396. Its three 8-byte
    // records end at 420, and the font index changed below lies 6 bytes further, at 426.
    size_t counts = 36 + 2 * 80 + 186, index = counts + 6 + 8;
    const Change changes[] = {
        {"magic", 4, 'x'},
        {"font count larger than the fonts", 24, 200},
        {"no font at all", 24, 0},
        {"a font without a name", 36, 0},
        {"paragraph counts disagree", counts + 2, 2},
        {"reserved bytes not zero", counts + 6, 1},
        {"unknown paragraph kind", index, 7},
        {"unknown alignment", index + 2, 9},
        {"record size too large", index + 4, 200},
        {"font index beyond the fonts", index + 3 * 8 + 2 + 4, 5},
        {"trailer", good.size() - 4, '{'},
    };
    for (const Change& c : changes) {
        // A fresh copy each time leaves exactly one wrong byte to cause the refusal.
        auto bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(pocketword::Read(bad.data(), bad.size(), read)) << c.name;
    }
    auto longer = good;
    longer.push_back(0);
    EXPECT_FALSE(pocketword::Read(longer.data(), longer.size(), read)) << "bytes after the trailer";
}

TEST(PocketWordFile, RichTextCarriesFontsParagraphsAndStyles) {
    std::string rtf = pocketword::ToRichText(Sample());
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    for (const char* piece : {"{\\f0\\fnil Tahoma;}", "{\\f1\\fnil Courier New;}", "\\qc", "{\\f0\\b \\u1084?\\u1080?\\u1088?}",
                              "\\par", "{\\f1\\i\\ul Gr\\u252?\\u223?e \\{\\u224?\\} \\\\ tous}"})
        EXPECT_NE(rtf.find(piece), std::string::npos) << piece;
}

}  // namespace
