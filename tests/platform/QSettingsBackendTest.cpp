/*
 * Checks a settings store that keeps numbers, byte blocks and strings in an INI file through
 * QSettings. Each fixture test works in its own temporary folder, filling the file either through
 * the backend or as literal INI text, and then reads it with the same backend, a second one or a
 * copy of the file. Several tests put CAppSettings on top to see how stored values, fallbacks and
 * batches behave from there. Writes are held in memory until a flush, so the tests look separately
 * at what the backend answers and what is on disk.
 */
#include "platform/QSettingsBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/settings/AppSettings.h"

namespace quorvalen::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// GoogleTest builds a new fixture object for each test, so each one starts with an empty folder
// that is removed when the object is destroyed.
class QSettingsBackendTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Replaces the whole content if the file exists, as opening with WriteOnly truncates. The
    // assertions leave only this helper, which must return void for them to compile.
    void writeFile(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    // QSettings shares what it parsed between objects on the same path within a process; a copy
    // under a new name is read from disk, as another program would read it.
    QString copyOf(const QString& name) const
    {
        const QString copy = path(name + QStringLiteral(".copy"));
        // QFile::copy does not overwrite, and the batch test copies the same file several times.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path(name), copy));
        return copy;
    }

    QTemporaryDir m_dir;
};

TEST_F(QSettingsBackendTest, EveryTypeRoundTripsThroughTheFile)
{
    // Each text is awkward for an INI file in its own way: empty, full of separators and quotes,
    // looking like QSettings' own @ByteArray notation, padded with spaces, holding line breaks,
    // holding a NUL, or not valid UTF-8. All must come back byte for byte.
    const std::vector<std::string> texts = {"",
                                            "/home/user/Accounts/Work",
                                            "Zoë, \"quoted\"; a=b [section] #hash",
                                            "@ByteArray(not really)",
                                            "  padded  ",
                                            "line one\nline two\ttab\\back",
                                            std::string("nul\0inside", 10),
                                            "\xE4\x80 caf\xE9 (not UTF-8)"};
    Bytes binary(60);
    for (std::size_t i = 0; i < binary.size(); ++i) {
        // Runs from 255 down to 19 (255 - 59 * 4), so it never wraps and covers bytes above 127
        // that are not plain text.
        binary[i] = static_cast<std::uint8_t>(255 - i * 4);
    }
    {
        QSettingsBackend writer(path(QStringLiteral("q.conf")));
        ASSERT_TRUE(writer.writeDword("Preferences/General", "AutoSave Interval", 120000));
        // Negative coordinates are stored as their unsigned 32-bit pattern: -32000 becomes
        // 4294935296.
        ASSERT_TRUE(writer.writeDword("Settings/Windows", "MainWindowX", static_cast<std::uint32_t>(-32000)));
        ASSERT_TRUE(writer.writeDword("Settings/Windows", "MainWindow Showing", 0xFFFFFFFF));
        ASSERT_TRUE(writer.writeBinary("Preferences/General", "Note Font", binary));
        // An empty block is a value of its own and must not read back as missing.
        ASSERT_TRUE(writer.writeBinary("Preferences/General", "Empty", Bytes{}));
        // The empty key stands for the top level of the file, above all groups.
        ASSERT_TRUE(writer.writeString("", "DefaultAccount", texts[1]));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ASSERT_TRUE(writer.writeString("Preferences/Mail", "Text " + std::to_string(i), texts[i]));
        }
        ASSERT_TRUE(writer.flush());
    }
    // Reads the copy, so the answers come from the file's text and not from what the writer left
    // in memory.
    const QSettingsBackend reader(copyOf(QStringLiteral("q.conf")));
    EXPECT_EQ(reader.readDword("Preferences/General", "AutoSave Interval"), 120000U);
    EXPECT_EQ(reader.readDword("Settings/Windows", "MainWindowX"), static_cast<std::uint32_t>(-32000));
    EXPECT_EQ(reader.readDword("Settings/Windows", "MainWindow Showing"), 0xFFFFFFFFU);
    EXPECT_EQ(reader.readBinary("Preferences/General", "Note Font"), binary);
    EXPECT_EQ(reader.readBinary("Preferences/General", "Empty"), Bytes{});
    EXPECT_EQ(reader.readString("", "DefaultAccount"), texts[1]);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(reader.readString("Preferences/Mail", "Text " + std::to_string(i)), texts[i]) << i;
    }
    // Only values directly under the key are listed; the groups below the top level do not show
    // up.
    EXPECT_EQ(reader.valueNames(""), std::vector<std::string>{"DefaultAccount"});
    // The names come back sorted, although "Empty" was written last.
    EXPECT_EQ(reader.valueNames("Preferences/General"),
              (std::vector<std::string>{"AutoSave Interval", "Empty", "Note Font"}));
    EXPECT_FALSE(reader.readDword("Preferences/General", "Missing"));
    EXPECT_FALSE(reader.readString("Preferences/Nowhere", "Missing"));
}

TEST_F(QSettingsBackendTest, ValueOfAnotherTypeReadsAsMissing)
{
    // Shows how keys map to the file: the first part of "Preferences/Network" is the section, the
    // rest is joined to the value name with a backslash, and spaces become %20.
    writeFile(QStringLiteral("q.conf"),
              "[Preferences]\n"
              "Network\\Port=abc\n"
              "Network\\Huge=99999999999\n"
              "Network\\Negative=-5\n"
              "General\\Note%20Font=Arial\n"
              "General\\Note%20Title%20Font=@ByteArray(short)\n"
              "Mail\\Mail%20To=a@b.example, c@d.example\n"
              "Mail\\Addendum=@ByteArray(\\xff)\n");
    const QSettingsBackend backend(path(QStringLiteral("q.conf")));
    EXPECT_FALSE(backend.readDword("Preferences/Network", "Port"));
    // 99999999999 is beyond 4294967295, the largest 32-bit number, and is refused rather than cut
    // down.
    EXPECT_FALSE(backend.readDword("Preferences/Network", "Huge"));
    // A negative number is accepted and wraps to its unsigned pattern, here 4294967291.
    EXPECT_EQ(backend.readDword("Preferences/Network", "Negative"), static_cast<std::uint32_t>(-5));
    EXPECT_FALSE(backend.readBinary("Preferences/General", "Note Font"));
    EXPECT_FALSE(backend.readString("Preferences/Mail", "Mail To")) << "an unquoted list is not one text";
    EXPECT_EQ(backend.readString("Preferences/Mail", "Addendum"), "\xFF");

    QSettingsBackend writable(path(QStringLiteral("q.conf")));
    settings::CAppSettings settings(writable);
    // "abc" is no number, so the setting falls back to its default.
    EXPECT_EQ(settings.get<settings::Setting::Port>(), 4000U);
    EXPECT_EQ(settings.get<settings::Setting::NoteFont>(), defaultGuiFont());
    // This value is a proper byte array, but its five bytes do not make a font, so CAppSettings
    // falls back as it does for a missing value.
    EXPECT_EQ(settings.get<settings::Setting::NoteTitleFont>(), defaultTitleFont());
}

TEST_F(QSettingsBackendTest, SettingsSurviveTheFileWithTheirNamesAndOrder)
{
    {
        QSettingsBackend backend(path(QStringLiteral("q.conf")));
        settings::CAppSettings settings(backend);
        ASSERT_TRUE(settings.addRecentComputers({"alpha", "beta", "gamma"}));
        // Each added name goes to the front, so the later call puts "delta" first and the first
        // call's names end up reversed.
        ASSERT_TRUE(settings.addRecentComputers({"delta"}));
        ASSERT_TRUE(settings.saveMainWindowPlacement({-32000, -32000, -31840, -31976}, 2, true));
        ASSERT_TRUE(settings.set<settings::Setting::NoteTitleFont>(defaultGuiFont()));
    }
    QSettingsBackend backend(copyOf(QStringLiteral("q.conf")));
    settings::CAppSettings settings(backend);
    EXPECT_EQ(settings.recentComputers(), (std::vector<std::string>{"delta", "gamma", "beta", "alpha"}));
    // The saved rectangle lies far off the screen, from -32000 to -31840 across, and is not given
    // back: loading yields the rectangle {0, 0, 200, 300} and 1 in place of the saved 2.
    EXPECT_EQ(settings.loadMainWindowPlacement(), (settings::WindowPlacement{{0, 0, 200, 300}, 1}));
    // This setting falls back to defaultTitleFont(), so as long as the two fonts differ, a lost
    // value would be noticed here.
    EXPECT_EQ(settings.get<settings::Setting::NoteTitleFont>(), defaultGuiFont());
}

TEST_F(QSettingsBackendTest, ChangesByAnotherProgramAreSeen)
{
    writeFile(QStringLiteral("q.conf"), "[Preferences]\nNetwork\\Port=4000\n");
    const QSettingsBackend backend(path(QStringLiteral("q.conf")));
    ASSERT_EQ(backend.readDword("Preferences/Network", "Port"), 4000U);
    // The new number has one digit more, so the file's size changes even if both writes fall
    // within one tick of its time stamp.
    writeFile(QStringLiteral("q.conf"), "[Preferences]\nNetwork\\Port=12345\n");
    // The same backend object must notice the change without being opened again.
    EXPECT_EQ(backend.readDword("Preferences/Network", "Port"), 12345U);
}

TEST_F(QSettingsBackendTest, FileIsCreatedWithItsFoldersOnFirstWrite)
{
    const QString nested = path(QStringLiteral("a/b/Quorvalen.conf"));
    QSettingsBackend backend(nested);
    EXPECT_TRUE(backend.keyAvailable("Preferences/General"));
    EXPECT_FALSE(QFile::exists(nested)) << "asking must not create anything";
    ASSERT_TRUE(backend.writeDword("Preferences/General", "Sound", 0));
    EXPECT_FALSE(QFile::exists(nested)) << "writes are held until flushed";
    // The held write is already visible to reads, though there is no file yet.
    EXPECT_EQ(backend.readDword("Preferences/General", "Sound"), 0U);
    ASSERT_TRUE(backend.flush());
    EXPECT_TRUE(QFile::exists(nested));
}

TEST_F(QSettingsBackendTest, TheFileAndItsFolderArePrivateWhateverTheUmask)
{
    // With 022 a new file would normally be 0644 and a new folder 0755, readable by everyone. The
    // mask belongs to the whole process, so the old one is put back afterwards.
    const mode_t previous = ::umask(022);
    const QString nested = path(QStringLiteral("config/Quorvalen.conf"));
    QDir().mkpath(path(QStringLiteral("config"))); // made before, as the umask allows
    {
        QSettingsBackend backend(nested);
        ASSERT_TRUE(backend.writeString("Preferences", "Mail To", "sam@example.org"));
        ASSERT_TRUE(backend.flush());
    }
    ::umask(previous);
    // The user, group and others bits (the owner's repeat the user's).
    const auto modeOf = [](const QString& file) {
        // For mode 0600 Qt reports 0x6600; the mask drops the owner digit and leaves 0x0600, which
        // is ReadUser | WriteUser.
        return QFile::permissions(file) & 0x0FFF;
    };
    EXPECT_EQ(modeOf(nested), QFileDevice::ReadUser | QFileDevice::WriteUser);
    // The folder existed with wider permissions, so the backend has to narrow it and not just
    // create new ones privately.
    EXPECT_EQ(modeOf(path(QStringLiteral("config"))),
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

TEST_F(QSettingsBackendTest, FlushThatCannotWriteTheFileFails)
{
    QSettingsBackend backend(path(QStringLiteral("q.conf")));
    // Succeeds because the value is only held in memory; the obstacle appears afterwards, which
    // leaves flush as the place to report the failure.
    ASSERT_TRUE(backend.writeDword("Preferences/General", "Sound", 0));
    // Something took the file's place before the held write could be stored.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("q.conf")));
    EXPECT_FALSE(backend.flush());
}

TEST_F(QSettingsBackendTest, BatchReachesTheFileWhenItCommits)
{
    QSettingsBackend backend(path(QStringLiteral("q.conf")));
    settings::CAppSettings settings(backend);
    ASSERT_TRUE(settings.set<settings::Setting::Port>(4711));
    EXPECT_EQ(QSettingsBackend(copyOf(QStringLiteral("q.conf"))).readDword("Preferences/Network", "Port"), 4711U)
        << "outside a batch a value is on disk when its setter returns";

    // From here until the commit, setters change what the settings return but not the file.
    settings::SettingsBatch batch(settings);
    ASSERT_TRUE(settings.set<settings::Setting::Port>(4712));
    ASSERT_TRUE(settings.set<settings::Setting::MailTo>("a@b.example"));
    ASSERT_TRUE(settings.setNoteColours({1, 2}));
    EXPECT_EQ(settings.get<settings::Setting::Port>(), 4712U);
    EXPECT_EQ(settings.noteColours(), (settings::NoteColours{1, 2}));
    {
        // Still 4711 and no mail address on disk, while the settings above already answer 4712.
        // The inner scope ends this reader before the next copy replaces its file.
        const QSettingsBackend onDisk(copyOf(QStringLiteral("q.conf")));
        EXPECT_EQ(onDisk.readDword("Preferences/Network", "Port"), 4711U);
        EXPECT_FALSE(onDisk.readString("Preferences/Mail", "Mail To"));
    }
    ASSERT_TRUE(batch.commit());
    const QSettingsBackend onDisk(copyOf(QStringLiteral("q.conf")));
    EXPECT_EQ(onDisk.readDword("Preferences/Network", "Port"), 4712U);
    EXPECT_EQ(onDisk.readString("Preferences/Mail", "Mail To"), "a@b.example");
    // Of the pair {1, 2} the second number is the one stored as the foreground colour.
    EXPECT_EQ(onDisk.readDword("Preferences/General", "Note Foreground Color"), 2U);
}

TEST_F(QSettingsBackendTest, UnusableLocationGivesNothingAndRefusesWrites)
{
    // A plain file where a folder is needed: neither path below it can be created, whether the
    // file's parent or a folder further up is the obstacle.
    writeFile(QStringLiteral("plain"), "not a folder");
    for (const QString& name : {QStringLiteral("plain/Quorvalen.conf"), QStringLiteral("plain/x/Quorvalen.conf")}) {
        SCOPED_TRACE(name.toStdString());
        QSettingsBackend backend(path(name));
        EXPECT_FALSE(backend.keyAvailable("Preferences/General"));
        // Refused at once, unlike a write whose path becomes blocked later. Nothing is held
        // either, so the following read finds no value.
        EXPECT_FALSE(backend.writeDword("Preferences/General", "Sound", 0));
        EXPECT_FALSE(backend.readDword("Preferences/General", "Sound"));
        settings::CAppSettings settings(backend);
        EXPECT_FALSE(settings.set<settings::Setting::AutoSaveInterval>(1000));
        // With no usable file the settings still work from their defaults.
        EXPECT_EQ(settings.get<settings::Setting::AutoSaveInterval>(), 120000U);
    }
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.conf")));
    // Here the path itself is a folder, which makes even the top-level key unavailable.
    EXPECT_FALSE(QSettingsBackend(path(QStringLiteral("folder.conf"))).keyAvailable(""));
}

TEST_F(QSettingsBackendTest, ReadOnlyFileIsReadButNotWritten)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the superuser";
    }
    writeFile(QStringLiteral("q.conf"), "[Preferences]\nNetwork\\Port=4711\n");
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("q.conf")), QFile::ReadOwner));
    QSettingsBackend backend(path(QStringLiteral("q.conf")));
    EXPECT_TRUE(backend.keyAvailable("Preferences/Network"));
    EXPECT_EQ(backend.readDword("Preferences/Network", "Port"), 4711U);
    // A file that can be read but not written is detected at the write and not left for flush to
    // find.
    EXPECT_FALSE(backend.writeDword("Preferences/Network", "Port", 5000));
}

TEST_F(QSettingsBackendTest, DamagedFileIsKeptBeforeItIsRewritten)
{
    // Two lines are broken, a section without its closing bracket and a line without an equals
    // sign; the port before them must remain readable.
    const QByteArray damaged = "[Preferences]\nNetwork\\Port=4711\n[broken\nno equals sign here\n";
    writeFile(QStringLiteral("q.conf"), damaged);
    QSettingsBackend backend(path(QStringLiteral("q.conf")));
    EXPECT_EQ(backend.readDword("Preferences/Network", "Port"), 4711U);
    ASSERT_TRUE(backend.writeDword("Preferences/Network", "Port", 5000));
    // The copy is looked for without a flush, so it must exist by the time the write returns, and
    // it must match the damaged file byte for byte.
    QFile kept(path(QStringLiteral("q.conf.damaged")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

TEST_F(QSettingsBackendTest, NamesThatWouldLeaveTheirGroupAreRefused)
{
    QSettingsBackend backend(path(QStringLiteral("q.conf")));
    // Followed as a path, this name would land one level up as Preferences/Port. A backslash
    // separates groups in the file, and an empty name leaves nothing to store under.
    EXPECT_FALSE(backend.writeDword("Preferences/General", "../Port", 1));
    EXPECT_FALSE(backend.writeString("Preferences/General", "a\\b", "x"));
    EXPECT_FALSE(backend.writeString("Preferences/General", "", "x"));
    // Confirms that no refused write ended up in the parent group.
    EXPECT_TRUE(backend.valueNames("Preferences").empty());
}

TEST(QSettingsBackendPath, DefaultFileIsInTheConfigFolder)
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // The environment is shared by the whole test program, so the previous value is saved first
    // and put back at the end.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    EXPECT_EQ(QSettingsBackend::defaultFilePath(), config.path() + QStringLiteral("/Kestrin/Quorvalen.conf"));
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
} // namespace quorvalen::platform
