/*
 * Packs files into an archive on disk and unpacks single entries from one held in memory. The
 * writer queues one source per member, and libzip does the packing when the archive is closed. The
 * reader opens its bytes and lists the entries in the constructor; Find and Read then share one
 * index, which is both the position in that list and libzip's own entry number.
 */
#include "platform/net/zipfile.h"

#include <zip.h>

#include <cstdio>
#include <sys/stat.h>

namespace zipfile {

bool WriteArchive(const std::string& path, const std::vector<Member>& members, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        std::remove(path.c_str());
        return false;
    };
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return fail("cannot create " + path);
    for (const Member& m : members) {
        zip_source_t* src = zip_source_file(archive, m.source.c_str(), 0, -1);
        if (!src) {
            zip_discard(archive);
            return fail("cannot read " + m.source);
        }
        // On success the archive owns src; on failure it still belongs to the caller and has to be
        // freed here. A repeated name replaces the earlier entry.
        if (zip_file_add(archive, m.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) < 0) {
            zip_source_free(src);
            zip_discard(archive);
            return fail("cannot add " + m.name);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed close leaves the archive open and the message inside it, so the text is copied
        // before the discard.
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        return fail(why);
    }
    return true;
}

TZipReader::TZipReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes))
{
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the buffer with this object: libzip reads straight from bytes_, which must stay
    // unchanged until the archive is discarded.
    zip_source_t* src = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &err);
    zip_error_fini(&err);
    if (!src)
        return;
    zip_error_init(&err);
    zip_t* archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    zip_error_fini(&err);
    if (!archive) {
        zip_source_free(src);
        return;
    }
    source_ = src;
    archive_ = archive;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        Entry e;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_NAME)) {
            e.name = st.name;
            if (st.valid & ZIP_STAT_SIZE)
                e.size = st.size;
        }
        e.directory = !e.name.empty() && e.name.back() == '/';
        zip_uint8_t os = 0;
        zip_uint32_t attributes = 0;
        // The Unix mode sits in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, whose type bits mark a
        // symbolic link.
        if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &os, &attributes) == 0 &&
            os == ZIP_OPSYS_UNIX)
            e.link = S_ISLNK(attributes >> 16);
        // An entry is pushed even when its stat failed, with an empty name, so that positions keep
        // matching libzip's numbers.
        entries_.push_back(std::move(e));
    }
}

TZipReader::~TZipReader()
{
    if (archive_)
        zip_discard(static_cast<zip_t*>(archive_)); // frees the source as well
}

int TZipReader::Find(const std::string& name) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool TZipReader::Read(int index, std::uint64_t maxSize, std::vector<std::uint8_t>* out) const
{
    if (!archive_ || index < 0 || static_cast<std::size_t>(index) >= entries_.size() || !out)
        return false;
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    if (e.directory || e.link || e.size > maxSize)
        return false;
    zip_file_t* file = zip_fopen_index(static_cast<zip_t*>(archive_), static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return false;
    // The refusals above leave out as it was; from here on a failure leaves it empty.
    out->clear();
    std::uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The stated size is not trusted: the cap holds for what is actually inflated.
        if (out->size() + static_cast<std::uint64_t>(n) > maxSize) {
            // With maxSize 20000, a first chunk of 16384 bytes fits and a further 5000 would make
            // 21384, so the read fails; exactly 20000 bytes pass.
            ok = false;
            break;
        }
        out->insert(out->end(), chunk, chunk + n);
    }
    zip_fclose(file);
    if (!ok)
        out->clear();
    return ok;
}

} // namespace zipfile
