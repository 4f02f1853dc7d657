// componentdata: writes, at build time, the data files of the catalogue components and the
// registry files of the directions' components of the installer's kit from the repository's lists
// and the language engine's data.
//
//   componentdata DATA_DIR PRODUCTS.txt OUT_DIR REG_DIR
//
// The directions are the shipped ones of <engine/directions.h>.
// DATA_DIR holds one folder per direction (<Prefix>\subjects.txt, <Prefix>\about.txt); a
// direction without its folder is left out. OUT_DIR receives "vrdopro.dat" and "tovrin.dat".
// REG_DIR receives "install<Prefix>.reg" for each direction: the installer's line format
// ("ROOT, SUBKEY, VALUE, FLAGS, DATA", code page 1251, CR LF), its first line the direction's
// folder ("Path", which the installed-state scan reads back).
#include "sources.h"

#include <componentkit/com.h>
#include <componentkit/records.h>
#include <engine/registry.h>
#include <glotta/code.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

int Fail(const std::wstring& what) {
    fwprintf(stderr, L"componentdata: %ls\n", what.c_str());
    return 1;
}

bool WriteFile(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string To1251(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(1251, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(1251, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// One direction's registry file: each value a line under the current key.
class Registry {
public:
    void Key(const std::wstring& path) { key_ = path; }
    void String(const std::wstring& name, const std::wstring& value) {
        text_ += L"HKCU, " + key_ + L", " + name + L", 0x00000000, " + value + L"\r\n";
    }
    void Dword(const std::wstring& name, DWORD value) {
        text_ += L"HKCU, " + key_ + L", " + name + L", 0x00010003, " + std::to_wstring(value) + L"\r\n";
    }
    std::string Bytes() const { return To1251(text_); }

private:
    std::wstring key_, text_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) return Fail(L"usage: componentdata DATA_DIR PRODUCTS.txt OUT_DIR REG_DIR");
    const std::wstring dataDir = argv[1], outDir = argv[3];
    const std::vector<sources::Direction> directions = sources::Directions();
    std::vector<sources::Product> products;
    if (!sources::ReadProducts(argv[2], &products)) return Fail(L"cannot read the product list");

    std::vector<componentkit::Record> infos;
    for (const auto& d : directions) {
        const std::wstring folder = dataDir + L"\\" + d.prefix + L"\\";
        if (!std::filesystem::is_directory(std::filesystem::path(folder))) continue;
        std::wstring about;
        std::vector<sources::Subject> subjects;
        if (!sources::ReadText(folder + L"about.txt", &about)) return Fail(L"no about.txt for " + d.prefix);
        if (!sources::ReadSubjects(folder + L"subjects.txt", &subjects)) return Fail(L"no subjects.txt for " + d.prefix);
        infos.push_back({d.dirId, {glotta::WideToBytes(sources::InfoText(d, about))}});

        const std::wstring key = std::wstring(engine::kDirectionsKey) + L"\\" + d.prefix;
        Registry reg;
        reg.Key(key);
        reg.String(L"Path", L"%InstallDir%");  // the direction component's folder
        reg.Dword(L"DirID", d.dirId);
        reg.String(L"Prefix", d.prefix);
        reg.String(L"Name", d.name);
        reg.Dword(L"Trans3", 0);
        reg.Key(key + L"\\Templates\\" + sources::kGeneralSubjectKey);
        reg.String(L"", sources::kGeneralSubjectName);
        for (const auto& s : subjects) {
            reg.Key(key + L"\\Templates\\" + s.templateName);
            reg.String(L"", s.name);
            reg.String(L"0", s.templateName);
        }
        if (!WriteFile(std::wstring(argv[4]) + L"\\install" + d.prefix + L".reg", reg.Bytes()))
            return Fail(L"cannot write the registry file of " + d.prefix);
    }

    std::vector<componentkit::Record> catalogue;
    for (const auto& p : products) {
        std::vector<uint32_t> ids;
        for (const auto& prefix : p.prefixes) {
            if (!sources::DirIdOfPrefix(prefix)) return Fail(L"unknown direction " + prefix + L" in the product list");
            ids.push_back(sources::DirIdOfPrefix(prefix));
        }
        catalogue.push_back({uint32_t(catalogue.size()),
                             {componentkit::WideToUtf8(p.name), componentkit::WideToUtf8(p.publisher),
                              glotta::WideToBytes(p.publisherText), componentkit::PackNumbers(ids)}});
    }

    if (!WriteFile(outDir + L"\\tovrin.dat", componentkit::WriteRecords(componentkit::kDirInfoMagic, infos)) ||
        !WriteFile(outDir + L"\\vrdopro.dat", componentkit::WriteRecords(componentkit::kProductsMagic, catalogue)))
        return Fail(L"cannot write the output");
    return 0;
}
