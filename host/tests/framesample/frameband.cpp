// A band library for the frame tests: its band window is a form with a label that shows a
// line of state, which the band streams as its parameters.
#include "platform/core/streams.h"
#include "platform/ui/form.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <string>

// Builds band windows for a host and carries each one's label text in and out through a memory
// stream. The text is stored as bare UTF-8 bytes with no length or terminator, so import takes
// whatever lies between the stream's position and its end. One counter, shared by all bands,
// follows construction and destruction.
#define BAND_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int g_live = 0;

class TBandSample : public TForm {
public:
    TBandSample(TComponent* owner, QWidget* parent) : TForm(owner, parent)
    {
        ++g_live;
        // The counter has already been raised, so with none alive the first name is BandSample_1.
        SetName("BandSample_" + std::to_string(g_live));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 2, 4, 2);
        Label = new QLabel(QStringLiteral("band"), this);
        layout->addWidget(Label);
        setFixedHeight(24);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(220, 230, 245));
        setPalette(p);
    }
    ~TBandSample() override { --g_live; }
    QLabel* Label = nullptr;
};

} // namespace

BAND_EXPORT TForm* BandCreate(TComponent* owner, TComponent* parent)
{
    // A parent that is not a QWidget becomes null here.
    return new TBandSample(owner, dynamic_cast<QWidget*>(parent));
}

BAND_EXPORT void BandRemove(TForm* band)
{
    if (band)
        band->Free();
}

BAND_EXPORT void ImportParam(TForm* band, TMemoryStream* stream)
{
    auto* sample = dynamic_cast<TBandSample*>(band);
    if (!sample || !stream)
        return;
    // With size 10 and position 4, this makes room for 6 bytes.
    std::string text(static_cast<std::size_t>(stream->Size() - stream->Position()), '\0');
    if (!text.empty())
        stream->ReadBuffer(text.data(), static_cast<int>(text.size()));
    // Nothing left to read keeps the label's present text.
    if (!text.empty())
        sample->Label->setText(QString::fromStdString(text));
}

BAND_EXPORT void ExportParam(TForm* band, TMemoryStream* stream)
{
    auto* sample = dynamic_cast<TBandSample*>(band);
    if (!sample || !stream)
        return;
    const std::string text = sample->Label->text().toStdString();
    stream->WriteBuffer(text.data(), static_cast<int>(text.size()));
}

BAND_EXPORT int BandLiveCount()
{
    return g_live;
}
