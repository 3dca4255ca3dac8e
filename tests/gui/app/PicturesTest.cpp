// Every picture the program asks for exists and draws something, at menu size and on doubled screens.

#include "gui/icons/Pictures.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>

#include "gui/app/FrameIcons.h"
#include "gui/common/CommandTable.h"
#include "gui/common/ItemIcons.h"
#include "gui/dialogs/SheetPictures.h"
#include "support/TempDir.h"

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

TEST(PicturesTest, OurLinePicturesTakeThePalettesTextColour)
{
    // On a dark palette the pictures must come out light, and on selected rows in the highlight's
    // text colour: every pixel they draw is in that colour.
    const QPalette before = QGuiApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::HighlightedText, QColor(0x20, 0x80, 0xff));
    QGuiApplication::setPalette(dark);
    auto onlyInk = [](const QImage& image, const QColor& ink) {
        bool drawn = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Faint edge pixels lose precision to premultiplied alpha; the rest is the ink.
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 64) {
                    continue;
                }
                if (std::abs(c.red() - ink.red()) > 6 || std::abs(c.green() - ink.green()) > 6
                    || std::abs(c.blue() - ink.blue()) > 6) {
                    return false;
                }
                drawn = true;
            }
        }
        return drawn;
    };
    for (const Picture picture : {Picture::Save, Picture::Item, Picture::Group, Picture::NotDone}) {
        SCOPED_TRACE(static_cast<int>(picture));
        const QIcon icon = pictureIcon(picture);
        for (const int size : {16, 22, 24}) {
            EXPECT_TRUE(onlyInk(icon.pixmap(size).toImage(), dark.color(QPalette::WindowText))) << size;
            EXPECT_TRUE(onlyInk(icon.pixmap(size, QIcon::Selected).toImage(), dark.color(QPalette::HighlightedText)))
                << size;
        }
    }
    QGuiApplication::setPalette(before);
}

TEST(PicturesTest, TheThemesIconIsUsedAlsoWhenItHasOnlyTheSymbolicForm)
{
    // A theme with one action, as current themes ship it: only "-symbolic", here a red square. It is
    // drawn in the text colour, as the desktop would recolour it.
    quorvalen::test::TempDir folder;
    const QString root = QString::fromStdString(folder.path().string()) + QStringLiteral("/Plain");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/16x16/actions")));
    QFile index(root + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Plain\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(root + QStringLiteral("/16x16/actions/document-save-symbolic.png")));
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(folder.path().string())});
    QIcon::setThemeName(QStringLiteral("Plain"));

    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    ASSERT_NE(ink, QColor(Qt::red));
    EXPECT_EQ(themedIcon(QStringLiteral("document-save"), Picture::Save).pixmap(16).toImage().pixelColor(8, 8), ink);
    EXPECT_TRUE(themeIcon(QStringLiteral("document-print")).isNull());
    EXPECT_FALSE(themedIcon(QStringLiteral("document-print"), Picture::Print).isNull());

    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}

} // namespace
} // namespace quorvalen::gui::test
