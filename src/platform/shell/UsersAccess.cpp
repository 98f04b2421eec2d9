/*
 * Gives the group named "users" read, write and execute on a file or folder through its POSIX
 * access list, and for a folder also through the default list that new entries inherit. Each step
 * that fails is logged with its errno text through fail() and ends the call with false; steps done
 * before it stay applied.
 */
#include "platform/shell/UsersAccess.h"

#include <acl/libacl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "log/Log.h"

namespace cw::platform {
namespace {

// Frees the list on every return path of grantUsersFullAccess.
struct AclHandle {
    acl_t acl = nullptr;
    ~AclHandle() {
        if (acl) acl_free(acl);
    }
};

bool fail(const std::string& step, const std::filesystem::path& path, int error) {
    const std::string reason = std::strerror(error);
    log::logWarning(step + " failed on '" + path.string() + "': " + reason);
    log::logWarning("Could not set permissions on '" + path.string() + "': " + reason);
    return false;
}

// Sets read, write and execute for the group in the list, adding its entry when missing, and
// recomputes the mask so the entry takes effect.
bool grantGroup(acl_t& acl, gid_t group) {
    acl_entry_t entry;
    bool found = false;
    // acl_get_entry returns 1 while entries remain, so the loop ends at the end of the list or on
    // an error.
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) != 0 || tag != ACL_GROUP) continue;
        auto* qualifier = static_cast<gid_t*>(acl_get_qualifier(entry));
        // Only a group entry whose qualifier equals the gid ends the search; the qualifier copy is
        // freed either way.
        found = qualifier && *qualifier == group;
        if (qualifier) acl_free(qualifier);
        if (found) break;
    }
    if (!found) {
        if (acl_create_entry(&acl, &entry) != 0 || acl_set_tag_type(entry, ACL_GROUP) != 0 ||
            acl_set_qualifier(entry, &group) != 0)
            return false;
    }
    acl_permset_t permissions;
    if (acl_get_permset(entry, &permissions) != 0) return false;
    acl_clear_perms(permissions);
    acl_add_perm(permissions, ACL_READ);
    acl_add_perm(permissions, ACL_WRITE);
    acl_add_perm(permissions, ACL_EXECUTE);
    // Without recomputing the mask, it could still narrow the entry's rights below read, write and
    // execute.
    return acl_set_permset(entry, permissions) == 0 && acl_calc_mask(&acl) == 0;
}

}  // namespace

bool grantUsersFullAccess(const std::filesystem::path& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return fail("stat", path, errno);
    const group* users = ::getgrnam("users");
    // getgrnam may leave errno at 0 for a missing group, so ENOENT is reported then.
    if (!users) return fail("Looking up the group \"users\"", path, errno ? errno : ENOENT);
    const gid_t usersGroup = users->gr_gid;

    // A read-only file becomes writable for its owner first; chmod would reset the mask later.
    if (!S_ISDIR(status.st_mode) && !(status.st_mode & S_IWUSR) &&
        ::chmod(path.c_str(), (status.st_mode & 07777) | S_IWUSR) != 0)
        return fail("chmod", path, errno);

    // The access list is read after the chmod, so it reflects the mode just set.
    AclHandle access{acl_get_file(path.c_str(), ACL_TYPE_ACCESS)};
    if (!access.acl) return fail("acl_get_file", path, errno);
    if (!grantGroup(access.acl, usersGroup)) return fail("Building the access list", path, errno);
    if (acl_set_file(path.c_str(), ACL_TYPE_ACCESS, access.acl) != 0)
        return fail("acl_set_file", path, errno);

    if (S_ISDIR(status.st_mode)) {
        // New files in the folder start with the same entries.
        AclHandle inherited{acl_dup(access.acl)};
        if (!inherited.acl) return fail("acl_dup", path, errno);
        if (acl_set_file(path.c_str(), ACL_TYPE_DEFAULT, inherited.acl) != 0)
            return fail("Setting the default access list", path, errno);
    }
    return true;
}

}  // namespace cw::platform
