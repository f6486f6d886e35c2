#pragma once
// The two small dialogs in which the player writes an ability (page 4) or a
// Force power (page 5) of their own: a title and a definition, handed back
// as one card entry. They differ only in their texts and control names.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

class TFreeTextEntryBox : public QDialog {
    Q_OBJECT
public:
    // True with the entry written into `entry` when the dialog was closed by
    // Save; false with `entry` untouched otherwise.
    bool Execute(QString& entry);
    void SaveButtonClick();
    void EditBoxChange();

    QLineEdit* TitleBox = nullptr;
    QPlainTextEdit* Definition = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CancelBtn = nullptr;
    QStatusBar* TheStatusBar = nullptr;

protected:
    struct Texts {
        const char* ObjectName;
        const char* Title;
        const char* TitleCaption;
        const char* TitleBoxName;
        const char* TitleHint;
        const char* DefinitionCaption;
        const char* DefinitionName;
        const char* DefinitionHint;
        const char* SaveHint;
    };
    TFreeTextEntryBox(QWidget* owner, const Texts& texts);
    bool event(QEvent* event) override;

private:
    QString m_Fragment;
};

class TCustomSpecialAbilityBox : public TFreeTextEntryBox {
    Q_OBJECT
public:
    explicit TCustomSpecialAbilityBox(QWidget* owner);
};

class TCustomForceAbilityBox : public TFreeTextEntryBox {
    Q_OBJECT
public:
    explicit TCustomForceAbilityBox(QWidget* owner);
};
