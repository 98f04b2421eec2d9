/*
 * Tests grantUsersFullAccess against POSIX ACLs. It must give the group "users" read, write and
 * execute, make the file writable by its owner, and open the ACL mask. On a folder it must also
 * add a default entry that new files inherit. On failure it must log the path with the system
 * error text. groupEntryPermissions reads the entries back through libacl.
 */
#include <acl/libacl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include "base/TemporaryFolder.h"
#include "base/TextConversion.h"
#include "log/Log.h"
#include "log/Logger.h"
#include "platform/shell/UsersAccess.h"

using cw::platform::grantUsersFullAccess;

namespace {

// The permissions of the ACL entry for the group, or -1 when there is none.
int groupEntryPermissions(const std::filesystem::path& path, acl_type_t type, gid_t group) {
    // Returns -1 both when the ACL cannot be read and when no ACL_GROUP entry names the group.
    // Permissions come back as rwx bits, so 7 is full access and 5 is read plus execute.
    acl_t acl = acl_get_file(path.c_str(), type);
    if (!acl) return -1;
    int result = -1;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_get_tag_type(entry, &tag);
        if (tag != ACL_GROUP) continue;
        auto* qualifier = static_cast<gid_t*>(acl_get_qualifier(entry));
        if (qualifier && *qualifier == group) {
            acl_permset_t permissions;
            acl_get_permset(entry, &permissions);
            result = (acl_get_perm(permissions, ACL_READ) ? 4 : 0) |
                     (acl_get_perm(permissions, ACL_WRITE) ? 2 : 0) |
                     (acl_get_perm(permissions, ACL_EXECUTE) ? 1 : 0);
        }
        // acl_get_qualifier hands back an allocated copy, which is freed like the ACL itself.
        if (qualifier) acl_free(qualifier);
    }
    acl_free(acl);
    return result;
}

}  // namespace

TEST(UsersAccess, GrantsTheGroupUsersOrSaysWhyNot) {
    const group* users = getgrnam("users");
    if (!users) GTEST_SKIP() << "no group \"users\" on this machine";
    const gid_t usersGroup = users->gr_gid;
    cw::testing::TemporaryFolder folder;
    const auto file = folder.path() / "catalogue.json";
    std::ofstream(file) << "{}";
    // The file starts read-only for everyone, so the test can see the owner write bit being added.
    chmod(file.c_str(), 0444);
    const auto shared = folder.path() / "shared";
    std::filesystem::create_directory(shared);

    if (!grantUsersFullAccess(file)) {
        // A file system without ACLs: the failure is reported, nothing else changes.
        EXPECT_EQ(errno == EOPNOTSUPP || errno == ENOTSUP, true);
        GTEST_SKIP() << "the temporary folder's file system refuses ACLs";
    }
    EXPECT_EQ(groupEntryPermissions(file, ACL_TYPE_ACCESS, usersGroup), 7);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_TRUE(status.st_mode & S_IWUSR) << "a read-only file becomes writable for its owner";
    // When an ACL has named entries, the group bits of st_mode show the ACL mask, so rwx there
    // means the new entry is not masked down.
    EXPECT_EQ(status.st_mode & S_IRWXG, S_IRWXG) << "the mask lets the entry take effect";

    ASSERT_TRUE(grantUsersFullAccess(shared));
    EXPECT_EQ(groupEntryPermissions(shared, ACL_TYPE_ACCESS, usersGroup), 7);
    EXPECT_EQ(groupEntryPermissions(shared, ACL_TYPE_DEFAULT, usersGroup), 7);
    // Granting again keeps one entry (a second would make the list invalid).
    EXPECT_TRUE(grantUsersFullAccess(shared));
    // The file is created after the grant, so its entry can only come from the folder's default
    // ACL.
    std::ofstream(shared / "new.json") << "{}";
    EXPECT_EQ(groupEntryPermissions(shared / "new.json", ACL_TYPE_ACCESS, usersGroup), 7)
        << "a new file in the folder inherits the entry";
}

TEST(UsersAccess, AMissingPathFailsWithALogLine) {
    cw::testing::TemporaryFolder folder;
    // The callback collects every line logged while grantUsersFullAccess runs; the scoped
    // connection ends with the test.
    cw::log::setLogLevel(2);
    std::u16string log;
    cw::base::ScopedConnection connection = cw::log::Logger::instance().connect(
        [&](int32_t, const std::u16string& line) { log += line + u"\n"; });
    EXPECT_FALSE(grantUsersFullAccess(folder.path() / "missing"));
    // The message ends with the system text for ENOENT.
    const std::string expected = "Could not set permissions on '" +
                                 (folder.path() / "missing").string() + "': No such file or directory";
    EXPECT_NE(cw::base::toUtf8(log).find(expected), std::string::npos) << cw::base::toUtf8(log);
}
