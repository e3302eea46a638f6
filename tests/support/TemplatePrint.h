#pragma once

#include "reports/register/SelectPrintTableFormUnit.h"
#include "reports/run/Preview.h"
#include "tests/support/PreviewTexts.h"
#include "tests/support/WhenModal.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QToolButton>

// In the template chooser: the template of this name chosen, previewed (the page texts handed
// back) and printed; where no printer is installed the page goes to the PDF file given.
// Header-only, for the tests that link the template chooser.
inline void PreviewAndPrint(TSelectPrintTableForm* chooser, const QString& name, QStringList& previewed,
                            const QString& pdf) {
    bool found = false;
    for (int i = 0; i < chooser->RadioGroup->Count(); ++i)
        if (chooser->RadioGroup->Button(i)->text().contains(name)) {
            chooser->RadioGroup->Button(i)->click();
            found = true;
        }
    QVERIFY2(found, qPrintable(name));
    WhenModal<TPreviewForm>([&previewed](TPreviewForm* preview) {
        previewed = PreviewTexts(preview);
        preview->CloseBtn->click();
    });
    chooser->Button_Pre->click();
    ChooseFileWhenAsked(pdf);
    chooser->Button_Print->click();
}
