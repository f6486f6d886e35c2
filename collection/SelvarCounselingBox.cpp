/*
 * Builds the searchable counseling window on TSearchableHelpBox with a white background;
 * CounselingText is the base's viewer under a second name.
 */
#include "collection/SelvarCounselingBox.h"

TSelvarCounselingBox::TSelvarCounselingBox(QWidget* owner)
    : TSearchableHelpBox(owner, Description{QStringLiteral("SelvarCounselingBox"), QStringLiteral("SELVAR_COUNSELING"),
                                QStringLiteral("Quillamar\u00AE Selvar Counseling"),
                                QStringLiteral("CounselingText"), QColor(Qt::white)})
{
    CounselingText = m_Viewer;
}

#include "moc_SelvarCounselingBox.cpp"
