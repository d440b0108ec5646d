// ElfReader: bounded reads of an ELF file's headers, segments and sections, for the file list's
// program test and the version resources' notes.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace hostfiles {

// Bounds for what a file may make the reader look at: a version note is a few hundred bytes.
inline constexpr std::uint64_t kMaxHeaders = 4096;
inline constexpr std::uint64_t kMaxNoteBytes = 1 << 20;

inline constexpr std::uint32_t kShtNote = 7;
inline constexpr std::uint32_t kPtInterp = 3;
inline constexpr std::uint32_t kPtNote = 4;

inline std::uint64_t LittleEndian(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// An ELF file opened for bounded reads.
class ElfReader {
public:
    explicit ElfReader(const std::string& path) : FFile(path, std::ios::binary)
    {
        if (!FFile)
            return;
        FFile.seekg(0, std::ios::end);
        FSize = static_cast<std::uint64_t>(FFile.tellg());
        unsigned char h[64] = {};
        if (!Read(0, h, FSize < 64 ? FSize : 64) || FSize < 52)
            return;
        if (std::memcmp(h,
                        "\x7F"
                        "ELF",
                        4) != 0 ||
            h[5] != 1)
            return;
        F64 = h[4] == 2;
        if (!F64 && h[4] != 1)
            return;
        if (F64 && FSize < 64)
            return;
        FType = static_cast<std::uint16_t>(LittleEndian(h + 16, 2));
        if (F64) {
            FPhOff = LittleEndian(h + 0x20, 8);
            FShOff = LittleEndian(h + 0x28, 8);
            FPhEntSize = LittleEndian(h + 0x36, 2);
            FPhNum = LittleEndian(h + 0x38, 2);
            FShEntSize = LittleEndian(h + 0x3A, 2);
            FShNum = LittleEndian(h + 0x3C, 2);
        } else {
            FPhOff = LittleEndian(h + 0x1C, 4);
            FShOff = LittleEndian(h + 0x20, 4);
            FPhEntSize = LittleEndian(h + 0x2A, 2);
            FPhNum = LittleEndian(h + 0x2C, 2);
            FShEntSize = LittleEndian(h + 0x2E, 2);
            FShNum = LittleEndian(h + 0x30, 2);
        }
        FValid = true;
    }

    bool Opened() const { return static_cast<bool>(FFile) || FSize > 0; }
    bool Valid() const { return FValid; }
    std::uint16_t Type() const { return FType; }

    bool Read(std::uint64_t offset, unsigned char* out, std::uint64_t size)
    {
        if (offset > FSize || size > FSize - offset)
            return false;
        FFile.clear();
        FFile.seekg(static_cast<std::streamoff>(offset));
        FFile.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
        return static_cast<std::uint64_t>(FFile.gcount()) == size;
    }

    struct Range {
        std::uint64_t offset;
        std::uint64_t size;
        std::uint64_t align;
    };

    // The note areas: the note sections, or the note segments when the sections are gone.
    std::vector<Range> NoteRanges()
    {
        std::vector<Range> out;
        const std::uint64_t shSize = F64 ? 64 : 40;
        if (FShOff && FShNum && FShNum <= kMaxHeaders && FShEntSize >= shSize) {
            std::vector<unsigned char> sh(static_cast<std::size_t>(shSize));
            for (std::uint64_t i = 0; i < FShNum; ++i) {
                if (!Read(FShOff + i * FShEntSize, sh.data(), shSize))
                    break;
                if (LittleEndian(sh.data() + 4, 4) != kShtNote)
                    continue;
                if (F64)
                    out.push_back({LittleEndian(sh.data() + 0x18, 8), LittleEndian(sh.data() + 0x20, 8),
                                   LittleEndian(sh.data() + 0x30, 8)});
                else
                    out.push_back({LittleEndian(sh.data() + 0x10, 4), LittleEndian(sh.data() + 0x14, 4),
                                   LittleEndian(sh.data() + 0x20, 4)});
            }
        }
        if (out.empty())
            for (const Range& r : Segments(kPtNote))
                out.push_back(r);
        return out;
    }

    std::vector<Range> Segments(std::uint32_t type)
    {
        std::vector<Range> out;
        const std::uint64_t phSize = F64 ? 56 : 32;
        if (!FPhOff || !FPhNum || FPhNum > kMaxHeaders || FPhEntSize < phSize)
            return out;
        std::vector<unsigned char> ph(static_cast<std::size_t>(phSize));
        for (std::uint64_t i = 0; i < FPhNum; ++i) {
            if (!Read(FPhOff + i * FPhEntSize, ph.data(), phSize))
                break;
            if (LittleEndian(ph.data(), 4) != type)
                continue;
            if (F64)
                out.push_back({LittleEndian(ph.data() + 8, 8), LittleEndian(ph.data() + 0x20, 8),
                               LittleEndian(ph.data() + 0x30, 8)});
            else
                out.push_back({LittleEndian(ph.data() + 4, 4), LittleEndian(ph.data() + 0x10, 4),
                               LittleEndian(ph.data() + 0x1C, 4)});
        }
        return out;
    }

private:
    std::ifstream FFile;
    std::uint64_t FSize = 0;
    bool FValid = false;
    bool F64 = false;
    std::uint16_t FType = 0;
    std::uint64_t FPhOff = 0, FShOff = 0, FPhEntSize = 0, FPhNum = 0, FShEntSize = 0, FShNum = 0;
};

} // namespace hostfiles
