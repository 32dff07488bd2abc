// The QSettings store on a file in a temporary folder.
#include <gtest/gtest.h>

#include <QSettings>

#include "QtTestSupport.h"
#include "TestFiles.h"
#include "app/QtSettingsStore.h"

namespace tarvelo::test {
namespace {

// Each test gets a fresh temporary folder, so the INI file behind the store starts absent and
// nothing written in one test is seen by another.
class QtSettingsTest : public ::testing::Test {
protected:
    // Members are built in declaration order (dir, then file, then store), so the path can be
    // taken from dir here and the store can use file; the body, and with it OffscreenApplication,
    // runs only after all three exist.
    QtSettingsTest() : file(QString::fromStdString(dir.File("Tarvelo/Tarvelo.ini"))) {
        OffscreenApplication();
    }
    TTempDir dir;
    QString file;
    TQtSettingsStore store{file, QSettings::IniFormat};
};

TEST_F(QtSettingsTest, KeepsSectionsOfTextValues) {
    store.Open(SettingsKey);
    store.WriteInteger("Position", "left", -5);
    store.WriteBool("Options", "Debug", true);
    // The keys F0, F1, F2 and F10 are written. The expected section below lists F10 last, so
    // reading back does not sort by plain text, where F10 would come before F2.
    for (int i : {0, 1, 2, 10}) {
        store.WriteString("MRU Items", Numbered("F", i), Numbered("/p/", i));
    }
    // An empty value is written for F3, yet F3 is absent when the section is read back.
    store.WriteString("MRU Items", "F3", "");
    store.Close();

    // The raw file is read to check the on-disk INI form: a [Position] group, and the boolean
    // stored as 1.
    const std::string text = ReadFile(file.toStdString());
    EXPECT_NE(text.find("[Position]"), std::string::npos) << text;
    EXPECT_NE(text.find("left=-5"), std::string::npos);
    EXPECT_NE(text.find("Debug=1"), std::string::npos);

    store.Open(SettingsKey);
    EXPECT_EQ(store.ReadInteger("Position", "left", 0), -5);
    EXPECT_TRUE(store.ReadBool("Options", "Debug", false));
    // A key that is absent from an existing section reads as nullopt, not as an empty string.
    EXPECT_EQ(store.ReadString("Options", "missing"), std::nullopt);
    const TSettingsValues expected = {
        {"F0", "/p/0"}, {"F1", "/p/1"}, {"F2", "/p/2"}, {"F10", "/p/10"}};
    EXPECT_EQ(store.ReadSection("MRU Items"), expected);
    store.EraseSection("MRU Items");
    EXPECT_TRUE(store.ReadSection("MRU Items").empty());
    store.Close();
}

TEST_F(QtSettingsTest, AValueThatIsNotTextIsAnError) {
    // A string list is written through a plain QSettings on the same file. ReadBool must then
    // throw a runtime_error whose message names the key.
    QSettings raw(file, QSettings::IniFormat);
    raw.setValue("Options/Debug", QStringList({"a", "b"}));
    // sync flushes the raw write to disk before the store opens the same file.
    raw.sync();
    store.Open(SettingsKey);
    try {
        store.ReadBool("Options", "Debug", false);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Debug"), std::string::npos) << error.what();
    }
    store.Close();
}

TEST_F(QtSettingsTest, AnUnwritableLocationIsReportedWhenClosing) {
    // A plain file named plain stands where a folder is needed, so the INI path beneath it cannot
    // be created. The failure is expected from Close, not from Open or the write.
    WriteFile(dir.File("plain"), "a file, not a folder");
    TQtSettingsStore blocked(QString::fromStdString(dir.File("plain/Tarvelo.ini")),
                             QSettings::IniFormat);
    blocked.Open(SettingsKey);
    blocked.WriteBool("Options", "Debug", true);
    EXPECT_THROW(blocked.Close(), std::runtime_error);
}

TEST(QtSettingsLocation, IsTheUsersConfigurationFolder) {
    OffscreenApplication();
#ifndef Q_OS_WIN
    EXPECT_TRUE(TQtSettingsStore::DefaultLocation().endsWith("/Tarvelo/Tarvelo.ini"));
#endif
}

}  // namespace
}  // namespace tarvelo::test
