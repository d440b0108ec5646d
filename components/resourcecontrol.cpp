/*
 * Turns a component tree into a stream and back, with the binary form as the hub: text is
 * converted from it after writing and into it before reading. The file methods only add file
 * access to the stream and string methods, and SaveToFile and LoadFromFile choose between them by
 * format. Every load ends in ReadTree, which sets up the reader and holds the method root for that
 * one reading. Most failures come back as false, nullptr or empty text.
 */
#include "components/resourcecontrol.h"

#include "platform/core/fileutils.h"
#include "platform/core/streams.h"

namespace {

// Sets the method root for one reading and clears it again, however the reading ends.
class MethodRootScope {
public:
    // The slot is a reference to the control's own field, so the destructor resets that field and
    // not a copy of it.
    MethodRootScope(TComponent*& slot, TComponent* root) : slot_(slot) { slot_ = root; }
    ~MethodRootScope() { slot_ = nullptr; }
    // A copy would clear the slot at its own end, while the reading is still going on.
    MethodRootScope(const MethodRootScope&) = delete;
    MethodRootScope& operator=(const MethodRootScope&) = delete;

private:
    TComponent*& slot_;
};

} // namespace

TResourceControl::TResourceControl(TComponent* owner) : TComponent(owner) { }

TResourceControl::~TResourceControl() = default;

bool TResourceControl::ComponentToStream(TComponent* instance, TComponent* root, TStream* stream)
{
    if (!instance || !stream)
        return false;
    try {
        const TStreamObject tree = WriteComponentTree(instance, root ? root : instance);
        // The tree is written to memory first, so a component that fails halfway leaves nothing in
        // the caller's stream. Writing moves the position to the end, hence the rewind before
        // copying.
        TMemoryStream buffer;
        WriteStreamObject(&buffer, tree);
        buffer.SetPosition(0);
        stream->CopyFrom(&buffer, buffer.Size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TComponent* TResourceControl::ReadTree(TComponent* instance, TComponent* root, const TStreamObject& tree)
{
    // Set before the reader runs, so event handlers called during the reading can ask
    // MethodRoot().
    MethodRootScope scope(methodRoot_, root);
    TReader reader;
    reader.OnFindComponentClass = OnFindComponentClass;
    reader.OnCreateComponent = OnCreateComponent;
    reader.OnError = OnReaderError;
    reader.OnReferenceName = OnReferenceName;
    reader.OnSetName = OnSetName;
    reader.OnFindMethod = OnFindMethod;
    try {
        // The lookup root falls back to instance, but the method root is passed as given: without
        // a root, instance does not take over that part.
        return reader.ReadRootComponent(tree, instance, root ? root : instance, root);
    } catch (const std::exception&) {
        return nullptr;
    }
}

TComponent* TResourceControl::StreamToComponent(TComponent* instance, TComponent* root, TStream* stream)
{
    if (!stream)
        return nullptr;
    try {
        // A stream just filled by ComponentToStream stands at its end; rewinding here lets it be
        // read back directly.
        stream->SetPosition(0);
        const TStreamObject tree = ReadStreamObject(stream);
        return ReadTree(instance, root, tree);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string TResourceControl::ComponentToString(TComponent* instance, TComponent* root)
{
    try {
        TMemoryStream binary;
        if (!ComponentToStream(instance, root, &binary))
            return {};
        // The converter reads from the current position, which is the end after writing.
        binary.SetPosition(0);
        TStringStream text;
        ObjectBinaryToText(&binary, &text);
        return text.DataString();
    } catch (const std::exception&) {
        return {};
    }
}

TComponent* TResourceControl::StringToComponent(TComponent* instance, TComponent* root, const std::string& text)
{
    // ComponentToString reports failure as empty text, so its failed result ends here as nullptr.
    if (text.empty())
        return nullptr;
    try {
        TStringStream input(text);
        TMemoryStream binary;
        ObjectTextToBinary(&input, &binary);
        return StreamToComponent(instance, root, &binary);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool TResourceControl::SaveToStream(TComponent* instance, TComponent* root, const std::string& fileName)
{
    TMemoryStream binary;
    if (!ComponentToStream(instance, root, &binary))
        return false;
    try {
        binary.SaveToFile(fileName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TResourceControl::SaveToString(TComponent* instance, TComponent* root, const std::string& fileName)
{
    const std::string text = ComponentToString(instance, root);
    // Empty text means the conversion failed; returning now keeps the existing file from being
    // replaced by an empty one.
    if (text.empty())
        return false;
    try {
        TStringStream file(text);
        file.SaveToFile(fileName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TResourceControl::SaveToFile(TComponent* instance, TComponent* root, const std::string& fileName,
                                  TStreamOriginalFormat format)
{
    // The format is a plain int, so other values can arrive: 0 or 3 ends in the default branch and
    // no file is written.
    switch (format) {
    case sofBinary:
        return SaveToStream(instance, root, fileName);
    case sofText:
        return SaveToString(instance, root, fileName);
    default:
        return false;
    }
}

void TResourceControl::CheckFileExists(const std::string& fileName)
{
    if (!FileExists(fileName))
        throw Exception("File Does Not Exist.\nFileName : " + fileName);
}

TComponent* TResourceControl::LoadFromStream(TComponent* instance, TComponent* root, const std::string& fileName)
{
    // Called outside any try block, so the exception for a missing file reaches the caller instead
    // of turning into nullptr.
    CheckFileExists(fileName);
    TMemoryStream file;
    file.LoadFromFile(fileName);
    return StreamToComponent(instance, root, &file);
}

TComponent* TResourceControl::LoadFromString(TComponent* instance, TComponent* root, const std::string& fileName)
{
    CheckFileExists(fileName);
    // Loading the file is inside the try here, unlike in LoadFromStream, so a text file that
    // exists but cannot be opened gives nullptr.
    try {
        TStringStream file;
        file.LoadFromFile(fileName);
        return StringToComponent(instance, root, file.DataString());
    } catch (const std::exception&) {
        return nullptr;
    }
}

TComponent* TResourceControl::LoadFromFile(TComponent* instance, TComponent* root, const std::string& fileName,
                                           TStreamOriginalFormat format)
{
    switch (format) {
    case sofBinary:
        return LoadFromStream(instance, root, fileName);
    case sofText:
        return LoadFromString(instance, root, fileName);
    default:
        return nullptr;
    }
}
