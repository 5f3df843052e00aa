/*
 * Checks the path, file entry and alert classes without a window. BPath is tested as pure text
 * handling, including what it refuses; BEntry is tested against the running executable and a
 * temporary folder; BAlert is answered by a responder or falls back to standard error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "TempFolder.h"
#include "platform/interface/BAlert.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"

namespace {

TEST(BPathTest, BuildsAndTakesApartPaths)
{
    // Doubled and trailing slashes are dropped, and the leaf is joined with a single slash.
    BPath path("/opt//kolvex/", "data/data.db");
    ASSERT_EQ(path.InitCheck(), B_OK);
    EXPECT_STREQ(path.Path(), "/opt/kolvex/data/data.db");
    EXPECT_STREQ(path.Leaf(), "data.db");
    BPath parent;
    ASSERT_EQ(path.GetParent(&parent), B_OK);
    EXPECT_STREQ(parent.Path(), "/opt/kolvex/data");
    ASSERT_EQ(BPath("/opt").GetParent(&parent), B_OK);
    EXPECT_STREQ(parent.Path(), "/");
    // The root has no parent. The same object serves here as source and target.
    EXPECT_EQ(parent.GetParent(&parent), B_ENTRY_NOT_FOUND);
    EXPECT_STREQ(BPath("/").Leaf(), "");
}

TEST(BPathTest, RefusesWhatIsNotAPath)
{
    BPath empty;
    EXPECT_EQ(empty.InitCheck(), B_NO_INIT);
    EXPECT_EQ(empty.Path(), nullptr);
    // Appending to a path that was never set reports B_NO_INIT, whereas a bad argument reports
    // B_BAD_VALUE.
    EXPECT_EQ(empty.Append("x"), B_NO_INIT);
    EXPECT_EQ(BPath("").InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BPath(nullptr).InitCheck(), B_BAD_VALUE);
    BPath path("/opt");
    // An absolute leaf is refused rather than replacing the path, and after a refusal the old path
    // is still in place.
    EXPECT_EQ(path.Append("/etc/passwd"), B_BAD_VALUE);
    EXPECT_EQ(path.Append(""), B_BAD_VALUE);
    EXPECT_STREQ(path.Path(), "/opt");
    EXPECT_EQ(BPath("/opt", "/etc").InitCheck(), B_BAD_VALUE);
}

TEST(BPathTest, RelativePathsStartAtTheCurrentFolder)
{
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(BPath("data/data.db").Path()), std::string(cwd) + "/data/data.db");
}

TEST(BEntryTest, ExecutableEntryAndItsFolder)
{
    BEntry executable;
    ASSERT_EQ(executable.SetToExecutable(), B_OK);
    EXPECT_TRUE(executable.Exists());
    BPath path;
    ASSERT_EQ(executable.GetPath(&path), B_OK);
    // /proc/self/exe is Linux's link to the running program; canonical resolves it, so the entry
    // must hold the resolved path as well.
    EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").string(), path.Path());
    BEntry folder;
    ASSERT_EQ(executable.GetParent(&folder), B_OK);
    BPath folderPath;
    folder.GetPath(&folderPath);
    EXPECT_EQ(std::filesystem::path(path.Path()).parent_path().string(), folderPath.Path());
}

TEST(BEntryTest, EntriesNeedNotExist)
{
    TempFolder folder;
    // A path that names nothing still makes a valid entry; only Exists() tells the difference, and
    // its parent can be asked for.
    BEntry missing(folder.File("nic").c_str());
    EXPECT_EQ(missing.InitCheck(), B_OK);
    EXPECT_FALSE(missing.Exists());
    BEntry parent;
    ASSERT_EQ(missing.GetParent(&parent), B_OK);
    EXPECT_TRUE(parent.Exists());
    EXPECT_EQ(BEntry("/").GetParent(&parent), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(BEntry().GetParent(&parent), B_NO_INIT);
}

TEST(BAlertTest, ResponderAnswersWithoutAWindow)
{
    std::vector<BAlert::Shown> shown;
    BAlert::SetResponder([&shown](const BAlert::Shown& alert) {
        shown.push_back(alert);
        return 1;
    });
    // The null third label gives no button, so the responder sees two. Its answer is a button
    // index: 1 stands for "Nie".
    int32 answer = (new BAlert("Kolvex", "Tekst zażółć", "Tak", "Nie", nullptr, 0,
                               B_WARNING_ALERT))
                       ->Go();
    // The responder holds a reference to the local vector, so it is removed before that goes out
    // of scope.
    BAlert::SetResponder(nullptr);
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Kolvex");
    EXPECT_EQ(shown[0].text, "Tekst zażółć");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Tak", "Nie"}));
    EXPECT_EQ(shown[0].type, B_WARNING_ALERT);
}

TEST(BAlertTest, WithoutAnApplicationItTellsStandardError)
{
    testing::internal::CaptureStderr();
    int32 answer = (new BAlert("Kolvex", "Couldn't open data file.", "OK"))->Go();
    // With nobody to press a button, the answer is 0, the index of the first one.
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kolvex: Couldn't open data file.\n");
}

} // namespace
