#include "gui/dialogs/FontChooser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QPointer>

namespace quorvalen::gui {

namespace {

// A family that is not installed (a stored "Arial") is unknown to the dialog, which would then open
// on its own first family at a regular weight; the family fontconfig draws instead is in its list.
QFont installedFont(const QFont& font)
{
    QFont resolved(font);
    resolved.setFamily(QFontInfo(font).family());
    return resolved;
}

bool sameLook(const QFont& a, const QFont& b)
{
    return a.family() == b.family() && qRound(a.pointSizeF() * 10) == qRound(b.pointSizeF() * 10)
           && a.bold() == b.bold() && a.italic() == b.italic() && a.underline() == b.underline();
}

// Notes keep no strikeout: the dialog does not offer it. The box is found by the dialog's own
// (translated) text.
void hideStrikeout(QFontDialog& dialog)
{
    const QString text = QCoreApplication::translate("QFontDialog", "Stri&keout");
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == text) {
            box->setChecked(false);
            box->hide();
        }
    }
}

} // namespace

FontChooser systemFontChooser(const QString& caption)
{
    return [caption](const QFont& initial, QWidget* parent) -> std::optional<QFont> {
        const QFont start = installedFont(initial);
        // On the heap and watched: the dialog goes with its parent should that close meanwhile.
        QPointer<QFontDialog> dialog = new QFontDialog(start, parent);
        if (!caption.isEmpty()) {
            dialog->setWindowTitle(caption);
        }
        hideStrikeout(*dialog);
        const int result = dialog->exec();
        if (dialog.isNull()) {
            return std::nullopt;
        }
        QFont chosen = dialog->selectedFont();
        delete dialog;
        chosen.setStrikeOut(false);
        if (result != QDialog::Accepted || sameLook(chosen, start)) {
            return std::nullopt;
        }
        return chosen;
    };
}

} // namespace quorvalen::gui
