/*
 * Picks one certificate from a store folder by words of its subject and signs text with it. A
 * filter goes through SetSubjectFilter to SelectCertificate, which splits it, reads the store and
 * keeps a copy of the match; SignText then signs with that copy without reading the store again.
 * Failures are kept in three codes, for the store, the selection and the signing, and the first
 * two stop SignText before it reaches the certificate.
 */
#include "order/brokerlink/capicom.h"

#include "platform/core/debugoutput.h"
#include "platform/core/sysutils.h"

#include <cerrno>
#include <cstring>

TCapiCom::TCapiCom(signtexts::TextSource texts, std::string storeFolder, plat::CmsDigest digest)
    : texts_(std::move(texts)),
      folder_(storeFolder.empty() ? plat::PersonalStoreFolder() : std::move(storeFolder)),
      digest_(digest)
{
}

void TCapiCom::Record(int trace, std::int32_t code, int format, const std::string& detail)
{
    lastErrorText_ = signtexts::FillFormat(texts_(format), {code, detail});
    if (trace > 0)
        OutputDebugString(Format("<BrokerLink.dll><CapiCom><%d><Error=%d><%s>", trace, code, lastErrorText_).c_str());
}

std::vector<std::string> TCapiCom::SplitWords(const std::string& filter)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < filter.size(); ++i) {
        const char c = filter[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < filter.size() && filter[i + 1] == '"') {
                    word += '"';
                    ++i;
                } else {
                    // Closing a quote does not end the word: a"b c"d gives the one word ab cd.
                    quoted = false;
                }
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',' || static_cast<unsigned char>(c) <= ' ') {
            // The test above casts to unsigned because bytes from 0x80 up are negative where char
            // is signed and would split a multibyte character.
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

void TCapiCom::SetSubjectFilter(const std::string& filter)
{
    // filterSet_ lets a first empty filter through, although filter_ starts out empty too, so that
    // NoSubject is recorded. The same filter again keeps the earlier result, a failure included.
    if (filterSet_ && filter == filter_)
        return;
    filter_ = filter;
    filterSet_ = true;
    SelectCertificate(filter);
}

bool TCapiCom::SelectCertificate(const std::string& filter)
{
    if (creationError_ != 0)
        return false;
    if (filter.empty()) {
        selectionError_ = NoSubject;
        Record(4, NoSubject, 20429, texts_(32731));
        return false;
    }
    ++storeReads_;
    plat::StoreReadResult store = plat::ReadCertificateStore(folder_);
    skipped_ = store.skipped;
    for (const std::string& line : store.skipped)
        OutputDebugString(("<BrokerLink.dll><CapiCom><Skipped><" + line + ">").c_str());
    // An errno of 2 becomes 0x80070002, while EACCES is mapped to AccessDenied instead of carrying
    // its own number.
    if (store.error != 0) {
        // An unusable store fails every later selection, as a store that cannot be opened does.
        creationError_ =
            store.error == EACCES ? AccessDenied : static_cast<std::int32_t>(0x80070000u | (store.error & 0xFFFF));
        Record(6, creationError_, 20430, std::strerror(store.error));
        return false;
    }
    selectionError_ = 0;
    const std::vector<std::string> words = SplitWords(filter);
    const plat::StoreCertificate* best = nullptr;
    std::int64_t latest = 0;
    int candidates = 0;
    const plat::StoreCertificate* only = nullptr;
    for (const plat::StoreCertificate& c : store.certificates) {
        bool all = true;
        for (const std::string& w : words)
            if (c.Subject().find(w) == std::string::npos) {
                all = false;
                break;
            }
        if (!all)
            continue;
        ++candidates;
        only = &c;
        if (c.NotBefore() > latest) {
            latest = c.NotBefore();
            best = &c;
        }
    }
    // The loop takes only start times above 0 and keeps the first of equal ones; a sole match is
    // taken whatever its start time.
    if (candidates == 1)
        best = only;
    if (!best) {
        selectionError_ = NoCertificate;
        Record(0, NoCertificate, 20432, texts_(32912));
        return false;
    }
    // Copied, because best points into the local store result, which is gone on return.
    signer_ = *best;
    return creationError_ == 0 && selectionError_ == 0;
}

std::int32_t TCapiCom::SignText(const std::string& utf16le, std::int64_t signingTime, std::string& signature)
{
    // Cleared first, so that each error return leaves the caller an empty signature.
    signature.clear();
    if (creationError_ != 0)
        return creationError_;
    if (selectionError_ != 0)
        return selectionError_;
    // With both codes still 0, this is the case where no selection has been made yet.
    if (!signer_) {
        signingError_ = NotSigned;
        Record(9, signingError_, 20434, "no certificate chosen");
        return signingError_;
    }
    std::string der, error;
    if (!signer_->HasKey()) {
        signingError_ = NoPrivateKey;
        Record(9, signingError_, 20434, "the certificate has no private key");
        return signingError_;
    }
    if (!signer_->SignDetached(utf16le, digest_, signingTime, der, error)) {
        signingError_ = NotSigned;
        Record(9, signingError_, 20434, error);
        return signingError_;
    }
    // Drops an earlier signing failure, which GetErrorCode would otherwise go on reporting first.
    signingError_ = 0;
    signature = plat::Base64OneLine(der);
    return 0;
}

std::int32_t TCapiCom::GetErrorCode() const
{
    if (signingError_ != 0)
        return signingError_;
    if (selectionError_ != 0)
        return selectionError_;
    return creationError_;
}
