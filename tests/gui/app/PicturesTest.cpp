// Every picture the program asks for exists and draws something, at menu size and on doubled screens.

#include "gui/icons/Pictures.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include "gui/app/FrameIcons.h"
#include "gui/common/CommandTable.h"
#include "gui/common/ItemIcons.h"
#include "gui/dialogs/SheetPictures.h"

namespace quorvalen::gui::test {
namespace {

struct PictureCase
{
    std::string name;
    QIcon icon;
    // The sheet's pictures are pixmaps made for the sharpest screen at hand, not for every scale.
    bool everyScale = true;
};

std::vector<PictureCase> everyPicture()
{
    std::vector<PictureCase> cases;
    for (int i = 0; i < PictureCount; ++i) {
        cases.push_back({"picture " + std::to_string(i), pictureIcon(static_cast<Picture>(i))});
    }
    for (int i = 0; i <= static_cast<int>(views::ItemIcon::QuickListReminder); ++i) {
        cases.push_back({"item icon " + std::to_string(i), itemIcon(static_cast<views::ItemIcon>(i))});
    }
    cases.push_back({"not done", doneCircle(false)});
    cases.push_back({"done", doneCircle(true)});
    for (const int priority : {1, 2, 3}) {
        cases.push_back({"priority " + std::to_string(priority), priorityIcon(priority)});
    }
    cases.push_back({"note picture", QIcon(notePicture()), false});
    cases.push_back({"QuickList picture", QIcon(quickListPicture()), false});
    cases.push_back({"reminder picture", QIcon(reminderPicture()), false});
    for (const cmd::Id id : toolbarCommands()) {
        if (id != cmd::None) {
            cases.push_back({"command " + std::to_string(id), drawnCommandIcon(id)});
        }
    }
    return cases;
}

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(PicturesTest, EveryPictureDrawsAtSixteenPixelsAndDoubled)
{
    for (const PictureCase& c : everyPicture()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.icon.isNull());
        const QImage plain = c.icon.pixmap(16).toImage();
        EXPECT_TRUE(hasInk(plain));
        if (!c.everyScale) {
            continue;
        }
        // A doubled screen gets twice the pixels, not the small picture stretched.
        const QImage doubled = c.icon.pixmap(QSize(16, 16), 2.0).toImage();
        EXPECT_EQ(doubled.size(), QSize(32, 32));
        EXPECT_TRUE(hasInk(doubled));
    }
}

} // namespace
} // namespace quorvalen::gui::test
