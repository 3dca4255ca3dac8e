/*
 * Adds a picture to the shared name prompt by rebuilding the top of the layout its base class has
 * already filled.
 */
#include "gui/dialogs/NewAccountDlg.h"

#include <utility>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/icons/Pictures.h"

namespace quorvalen::gui {

namespace {
constexpr int MaxAccountNameLength = 256;
constexpr int NewAccountPictureSize = 48;
} // namespace

CNewAccountDlg::CNewAccountDlg(model::UserPrompts& prompts, DuplicateCheck duplicate, QWidget* parent)
    : CNamePromptDlg(QStringLiteral("Quorvalen - New Account"),
                     QStringLiteral("&Name of the new account:"),
                     MaxAccountNameLength,
                     prompts,
                     std::move(duplicate),
                     parent)
{
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    // Passing the device pixel ratio keeps the picture sharp on scaled screens.
    picture->setPixmap(pictureIcon(Picture::NewAccount)
                           .pixmap(QSize(NewAccountPictureSize, NewAccountPictureSize), devicePixelRatioF()));
    // The picture stands left of everything down to the name field; the buttons stay below both.
    auto* column = qobject_cast<QBoxLayout*>(layout());
    auto* fields = new QVBoxLayout;
    // Takes items from the front, so index 0 is the next one each time. From label, field,
    // stretch, buttons, the loop moves label and field, then stops; stretch and buttons remain,
    // and the new row goes in above them.
    while (column->count() > 0) {
        QLayoutItem* item = column->takeAt(0);
        fields->addItem(item);
        if (item->widget() == &nameEdit()) {
            break;
        }
    }
    auto* row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(fields, 1);
    column->insertLayout(0, row);
}

} // namespace quorvalen::gui
