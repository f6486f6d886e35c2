#pragma once
// Page 4 of the custom builder: the special abilities. Add turns every
// checked box into a card entry and sets its bits; Custom adds an ability of
// the player's own wording; Clear undoes what this showing added. The card
// beside shows the text as it will be saved.
#include "custom/CustomSheetPage.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

class TCustomBuilderWizard4 : public TCustomSheetPage {
    Q_OBJECT
public:
    explicit TCustomBuilderWizard4(QWidget* owner);
    int Execute(TMiniatureData& record, const QString& uniqueness, QString& specialAbilities,
                const QString& forceHeading, const QString& forcePowers,
                const QString& commanderHeading, const QString& commanderEffect);

    QGroupBox* SAGroupBox = nullptr;
    QTabWidget* SAPageControl = nullptr;

protected:
    QString& fragment() override { return m_Fragments.SpecialAbilities; }
    void addChecked(const QList<int>& indices) override;
    bool askCustomEntry(QString& entry) override;
};
