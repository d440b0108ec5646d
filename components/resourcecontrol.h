// Saves a component with everything it holds into a component stream, binary or text, and
// reads such a stream back into a component. Handler names in a stream are resolved among the
// handlers that a method root publishes (the form that hosts a panel), and the owner may take
// part in the reading through the reader's events. The split-panel views keep their layouts
// with it as text files.
#pragma once

#include "components/componentstreams.h"
#include "platform/ui/component.h"

#include <functional>
#include <string>

class TStream;

// The two forms of a component stream; any other value does nothing.
using TStreamOriginalFormat = int;
inline constexpr TStreamOriginalFormat sofBinary = 1;
inline constexpr TStreamOriginalFormat sofText = 2;

class TResourceControl : public TComponent {
public:
    explicit TResourceControl(TComponent* owner = nullptr);
    ~TResourceControl() override;

    // Writes the signature and the component (root = lookup root, instance when nullptr) at the
    // stream's position. False when instance or stream is missing or writing failed.
    bool ComponentToStream(TComponent* instance, TComponent* root, TStream* stream);
    // Reads from the start of the stream into instance (a new component when nullptr), with root
    // as the method root. The component read, or nullptr on any failure.
    TComponent* StreamToComponent(TComponent* instance, TComponent* root, TStream* stream);
    // The text form; empty on any failure.
    std::string ComponentToString(TComponent* instance, TComponent* root);
    // nullptr for empty or malformed text and on any failure of reading.
    TComponent* StringToComponent(TComponent* instance, TComponent* root, const std::string& text);

    // Saving builds the whole stream first and then replaces the file in one step: a component
    // that cannot be streamed, or a file that cannot be written, leaves the old file as it was and
    // gives false.
    bool SaveToStream(TComponent* instance, TComponent* root, const std::string& fileName);
    bool SaveToString(TComponent* instance, TComponent* root, const std::string& fileName);
    bool SaveToFile(TComponent* instance, TComponent* root, const std::string& fileName, TStreamOriginalFormat format);
    // A missing file raises Exception "File Does Not Exist.\nFileName : <name>"; an unreadable
    // one EFOpenError (binary form); every later failure gives nullptr.
    TComponent* LoadFromStream(TComponent* instance, TComponent* root, const std::string& fileName);
    TComponent* LoadFromString(TComponent* instance, TComponent* root, const std::string& fileName);
    // Any format but binary or text returns nullptr without touching the file system.
    TComponent* LoadFromFile(TComponent* instance, TComponent* root, const std::string& fileName,
                             TStreamOriginalFormat format);

    // The component whose handlers resolve names, set only while a stream is being read.
    TComponent* MethodRoot() const { return methodRoot_; }

    // Reader events, handed to every reader.
    std::function<void(TReader* reader, const std::string& className, const TComponentClass*& componentClass)>
        OnFindComponentClass;
    std::function<void(TReader* reader, const TComponentClass* componentClass, TComponent*& component)>
        OnCreateComponent;
    std::function<void(TReader* reader, const std::string& message, bool& handled)> OnReaderError;
    // Asked only when the method root publishes no handler of that name.
    std::function<void(TReader* reader, const std::string& methodName, TMethod& address, bool& error)> OnFindMethod;
    std::function<void(TReader* reader, std::string& name)> OnReferenceName;
    std::function<void(TReader* reader, TComponent* component, std::string& name)> OnSetName;

private:
    static void CheckFileExists(const std::string& fileName);
    TComponent* ReadTree(TComponent* instance, TComponent* root, const TStreamObject& tree);

    TComponent* methodRoot_ = nullptr;
};
