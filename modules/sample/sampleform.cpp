#include "modules/sample/sampleform.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TSampleForm::TSampleForm(TComponent* owner) : TMDIChild(owner)
{
    SetName("SampleForm");
    SetCaption("Sample");
    resize(240, 110);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 16, 208, 24);
    Button1 = new QPushButton(QStringLiteral("Count"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(16, 56, 96, 28);
    QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    OnCreate = [this] { FormCreate(); };
    // Module windows live in their owner frame's client area.
    SetFormStyle(fsMDIChild);
}

void TSampleForm::FormCreate()
{
    ShowCount();
}

void TSampleForm::Button1Click()
{
    ++count_;
    ShowCount();
}

void TSampleForm::ShowCount()
{
    Label1->setText(QStringLiteral("Clicks: %1").arg(count_));
}
