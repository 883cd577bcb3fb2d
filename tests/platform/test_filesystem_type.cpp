// The file system a folder lies on: read from the mount table, and told
// apart into local ones and network or FUSE ones.

#include "platform/FileSystemType.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A mount table as a workstation with a desktop has it: a gvfs folder, an
// sshfs mount, an NFS share over a local folder, a mount point with a blank
// in its name, and a tmpfs mounted over /mnt/shop after an ext4 one.
const QByteArray kMountInfo =
    "21 27 0:20 / /proc rw,relatime shared:12 - proc proc rw\n"
    "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "30 27 0:27 / /run/user/1000 rw,nosuid - tmpfs tmpfs rw,size=1600k\n"
    "31 30 0:48 / /run/user/1000/gvfs rw,nosuid,nodev - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000\n"
    "40 27 0:50 / /home/kim/nas rw - fuse.sshfs kim@nas:/shop rw\n"
    "41 27 0:51 / /srv rw - xfs /dev/vdb rw\n"
    "42 41 0:52 / /srv/share rw - nfs4 nas:/export rw,vers=4.2\n"
    "43 27 0:53 / /media/USB\\040DISK rw - vfat /dev/sdb1 rw\n"
    "44 27 0:54 / /mnt/shop rw - ext4 /dev/vdc rw\n"
    "45 27 0:55 / /mnt/shop rw - tmpfs none rw\n"
    "46 27 0:56 / /mnt/samba rw - cifs //nas/share rw\n"
    "garbage line without the separator\n";

}

TEST(FileSystemType, TheLongestMountPointHoldingThePathNamesItsType)
{
    const struct {
        const char *path;
        const char *type;
    } cases[] = {
        {"/home/kim/shop/DBS", "ext4"},
        {"/", "ext4"},
        {"/run/user/1000/gvfs/smb-share:server=nas,share=shop/DBS", "fuse.gvfsd-fuse"},
        {"/run/user/1000/gvfs", "fuse.gvfsd-fuse"},
        {"/run/user/1000/gvfsx", "tmpfs"},   // a name that only begins like the mount point
        {"/home/kim/nas/DBS", "fuse.sshfs"},
        {"/home/kim/nasty", "ext4"},
        {"/srv/local/DBS", "xfs"},
        {"/srv/share/DBS", "nfs4"},
        {"/media/USB DISK/DBS", "vfat"},
        {"/mnt/shop/DBS", "tmpfs"},          // the later of two mounts on one point
        {"/mnt/samba/DBS", "cifs"},
        {"/proc/self", "proc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileSystemType::fromMountInfo(kMountInfo, QString::fromUtf8(c.path)), QString::fromUtf8(c.type))
            << c.path;
    EXPECT_EQ(FileSystemType::fromMountInfo(QByteArray(), u"/home"_s), QString());
}

TEST(FileSystemType, NetworkAndFuseFileSystemsAreToldApartFromLocalOnes)
{
    const struct {
        const char *type;
        bool networkOrFuse;
    } cases[] = {
        {"ext4", false},
        {"xfs", false},
        {"btrfs", false},
        {"tmpfs", false},
        {"overlay", false},
        {"vfat", false},
        {"fuseblk", false},          // a local disk served through FUSE (ntfs-3g)
        {"fuse.gvfsd-fuse", true},
        {"fuse.sshfs", true},
        {"fuse.rclone", true},
        {"fuse", true},
        {"nfs", true},
        {"nfs4", true},
        {"cifs", true},
        {"smb3", true},
        {"smbfs", true},
        {"9p", true},
        {"", false},                 // not told: nothing to refuse on
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileSystemType::isNetworkOrFuse(QString::fromUtf8(c.type)), c.networkOrFuse) << c.type;
}

TEST(FileSystemType, TheSystemReaderFollowsLinksAndFoldersNotMadeYet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString here = FileSystemType::of(dir.path());
    ASSERT_FALSE(here.isEmpty());
    // Where statfs knows the number, it tells the same family.
    const QString told = FileSystemType::fromStatfs(dir.path());
    if (!told.isEmpty()) {
        EXPECT_EQ(FileSystemType::isNetworkOrFuse(told), FileSystemType::isNetworkOrFuse(here)) << told.toStdString();
    }
    EXPECT_EQ(FileSystemType::of(dir.filePath(u"DBS/not/made"_s)), here);

    EXPECT_EQ(FileSystemType::of(u"/proc/self"_s), u"proc"_s);
    EXPECT_EQ(FileSystemType::fromStatfs(u"/proc/self"_s), u"proc"_s);
    // A link to a folder elsewhere is judged by where it leads.
    ASSERT_TRUE(QFile::link(u"/proc/self"_s, dir.filePath(u"DBS"_s)));
    EXPECT_EQ(FileSystemType::of(dir.filePath(u"DBS"_s)), u"proc"_s);
}

TEST(FileSystemType, TestsCanPutAReaderInPlace)
{
    FileSystemType::setReader([](const QString &path) { return path == u"/x"_s ? u"nfs"_s : u"ext4"_s; });
    EXPECT_EQ(FileSystemType::of(u"/x"_s), u"nfs"_s);
    EXPECT_EQ(FileSystemType::of(u"/y"_s), u"ext4"_s);
    FileSystemType::setReader({});
    EXPECT_EQ(FileSystemType::of(u"/proc/self"_s), u"proc"_s);
}
