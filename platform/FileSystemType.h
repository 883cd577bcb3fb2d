#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The kind of file system a path lies on, named as the kernel names it in
// /proc/self/mountinfo: "ext4", "tmpfs", "nfs4", "cifs", "fuse.sshfs",
// "fuse.gvfsd-fuse" ...
namespace FileSystemType {

// The type of the file system that holds path (symbolic links followed);
// empty when it cannot be told. Goes through the reader tests may replace.
QString of(const QString &path);

// A file system on which the engine's file locks do not hold between
// workstations, or which a user-space program serves (FUSE): network file
// systems (NFS, SMB/CIFS, AFS, 9p ...) and every FUSE file system but a
// local block device's ("fuseblk").
bool isNetworkOrFuse(const QString &type);

// The type in the mount table text (the format of /proc/self/mountinfo)
// of the longest mount point that holds path, an absolute path without
// symbolic links; of two entries on one mount point the later, which is
// mounted over the other. Empty when no entry holds it.
QString fromMountInfo(const QByteArray &mountInfo, const QString &path);

// What statfs tells of path, for when the mount table cannot be read: the
// name of a file-system number known here ("nfs", "cifs", "fuse", "ext4"
// ...), else empty.
QString fromStatfs(const QString &path);

// Replaces the reader of of(); an empty function restores the system's.
void setReader(std::function<QString(const QString &)> reader);

}
