// What assistive technology is told of a box: its title, and each part with its text, as the
// labels told it.
#include "ctliif/ctliif.h"

namespace morvane {

platform::AccessibleItem CtlIif::accessibleItem() const
{
    platform::AccessibleItem box;
    box.name = Titre();
    box.description = QStringLiteral("Niveau : ") + QString::number(m_niveau);
    box.role = QAccessible::Grouping;
    box.rect = rect();
    box.state.selectable = true;
    box.state.selected = m_selection;
    return box;
}

// The title, then the condition, the value if true and the value if false.
QList<platform::AccessibleItem> CtlIif::accessibleParts() const
{
    QList<platform::AccessibleItem> parts;
    platform::AccessibleItem title;
    title.name = Titre();
    title.description = titleToolTip();
    title.role = QAccessible::TitleBar;
    title.rect = areaRect(kTitleArea);
    parts << title;
    static const QString names[] = {QStringLiteral("Condition"), QStringLiteral("Valeur si vrai"),
                                    QStringLiteral("Valeur si faux")};
    for (qint32 part = ESelectedPartCond; part <= ESelectedPartFaux; ++part) {
        const PartLabel* label = partLabel(part);
        platform::AccessibleItem item;
        item.name = label->decodedText();
        item.description = m_formulaBox ? QStringLiteral("Formule") : names[part - 1];
        item.role = QAccessible::StaticText;
        item.rect = areaRect(part);
        item.state.invisible = label->isHidden();
        item.state.disabled = !label->isEnabled();
        item.state.selectable = true;
        item.state.selected = m_selectedPart == part;
        item.state.focused = m_keyPart == part && hasFocus();
        parts << item;
    }
    return parts;
}

} // namespace morvane
