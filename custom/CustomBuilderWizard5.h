#pragma once
// Page 5 of the custom builder: the Force powers. Add turns every checked
// box into a card entry and sets its bit, if any; Custom adds a power of the
// player's own wording; Clear undoes what this showing added. The card beside
// shows the text as it will be saved.
#include "custom/CustomSheetPage.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

class TCustomBuilderWizard5 : public TCustomSheetPage {
    Q_OBJECT
public:
    explicit TCustomBuilderWizard5(QWidget* owner);
    int Execute(TMiniatureData& record, const QString& uniqueness, const QString& specialAbilities,
                const QString& forceHeading, QString& forcePowers,
                const QString& commanderHeading, const QString& commanderEffect);

    QGroupBox* ForceGroupBox = nullptr;
    QTabWidget* ForcePageControl = nullptr;

protected:
    QString& fragment() override { return m_Fragments.ForcePowers; }
    void addChecked(const QList<int>& indices) override;
    bool askCustomEntry(QString& entry) override;
};
