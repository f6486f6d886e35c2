#pragma once
// What the six pages of the custom builder share: the page result, the
// status bar that shows the long hint of the control under the mouse, the
// Back / Next / Cancel buttons, and for pages 4 to 6 the card preview of the
// record with the six card-text fragments.
#include "custom/CustomBuilderRules.h"

#include <QDialog>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QValidator;
class TCustomCardPreview;
class TMiniatureData;

class TCustomBuilderPage : public QDialog {
    Q_OBJECT
public:
    int m_Result = CustomPage::Cancel;

protected:
    TCustomBuilderPage(QWidget* owner, const char* objectName);

    // Shows the page modally; the result its buttons left (Cancel when it
    // was closed any other way).
    int runModal();
    // Sets the result and closes the page.
    void leaveWith(int result);

    // The hint is stored as the platform stores it, with a leading "|":
    // no tool tip, only the status bar.
    static void setHint(QWidget* widget, const QString& longHint);
    QPushButton* makeButton(const char* name, const QString& caption, const QString& hint);
    QPushButton* makeBackButton();
    QPushButton* makeNextButton(const QString& caption = QStringLiteral("Next"),
                                const char* name = "NextButton",
                                const QString& hint = QStringLiteral("Proceed to the next page."));
    QPushButton* makeCancelButton();
    QLabel* makeTitle(const QString& text);
    // A line of the page's instructions: bold MS Sans Serif, 11 pixels.
    static QLabel* makeInstruction(QWidget* parent, const QString& text);
    QStatusBar* TheStatusBar = nullptr;

    bool event(QEvent* event) override;
};

// Pages 4 to 6: the record, the six fragments (the page's own slot being
// its working fragment) and the card that shows them joined.
class TCustomCardPage : public TCustomBuilderPage {
    Q_OBJECT
public:
    // Fills the card from the record and the fragments as the finish would
    // join them now.
    void UpdateCard();
    // Empties the card.
    void ClearCard();

    TCustomCardPreview* Card() const { return m_Card; }

protected:
    TCustomCardPage(QWidget* owner, const char* objectName);
    // Lays out the page: controls on the left, the card on the right,
    // the given buttons along the bottom over the status bar.
    void buildFrame(QWidget* controls, const QList<QPushButton*>& buttons);
    void showEvent(QShowEvent* event) override;

    TMiniatureData* m_Miniature = nullptr;
    CustomFragments m_Fragments;   // copies, and the working fragment in the page's slot

private:
    TCustomCardPreview* m_Card = nullptr;
};

// A validator for the number boxes: empty, or digits whose value lies in
// the up-down's range.
QValidator* MakeRangeValidator(int minimum, int maximum, QObject* parent);
