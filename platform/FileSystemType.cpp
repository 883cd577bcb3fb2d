/*
 * Names the file system of a path. of() calls a replaceable reader, by default systemReader, which
 * resolves the path past symbolic links and looks for it in /proc/self/mountinfo. When that table
 * cannot be read or has no matching entry, it falls back to statfs's numeric type. isNetworkOrFuse
 * then classes the name. The reader is one global shared by every call, and tests swap it through
 * setReader.
 */
#include "platform/FileSystemType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <sys/vfs.h>

using namespace Qt::StringLiterals;

namespace {

// A mount point as the mount table writes it: blank, tab, newline and
// backslash as three octal digits after a backslash.
QString unescapeMountPoint(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash, and one that does not parse as
        // octal is copied as it stands: "a\040b" becomes "a b".
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

bool holds(const QString &mountPoint, const QString &path)
{
    // The root holds every absolute path. Any other mount point must match whole components, so
    // /mnt/a holds /mnt/a/b but not /mnt/ab.
    if (mountPoint == u"/"_s)
        return path.startsWith(u'/');
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

// The path as the kernel sees it: absolute, without symbolic links. A part
// that does not exist (yet) keeps its name below the deepest one that does.
QString resolved(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // Walks up while canonicalFilePath fails because the path does not exist, moving the last
    // component into rest each time. With only /home/u present, /home/u/new/f gives the canonical
    // /home/u followed by /new/f.
    while (!existing.isEmpty() && existing != u"/"_s) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + rest);
        const qsizetype cut = existing.lastIndexOf(u'/');
        rest.prepend(existing.mid(cut));
        // A cut at 0 means the parent is the root itself.
        existing = cut > 0 ? existing.left(cut) : u"/"_s;
    }
    return QDir::cleanPath(u"/"_s + rest);
}

QString systemReader(const QString &path)
{
    const QString where = resolved(path);
    QFile table(u"/proc/self/mountinfo"_s);
    if (table.open(QIODevice::ReadOnly)) {
        // An empty answer from the table falls through to statfs.
        const QString type = FileSystemType::fromMountInfo(table.readAll(), where);
        if (!type.isEmpty())
            return type;
    }
    return FileSystemType::fromStatfs(where);
}

std::function<QString(const QString &)> s_reader = systemReader;

}

namespace FileSystemType {

QString of(const QString &path)
{
    return s_reader(path);
}

bool isNetworkOrFuse(const QString &type)
{
    static const QStringList network = {
        u"nfs"_s,  u"nfs4"_s,      u"cifs"_s,   u"smb3"_s,   u"smbfs"_s,  u"ncpfs"_s, u"afs"_s,
        u"coda"_s, u"9p"_s,        u"ceph"_s,   u"glusterfs"_s, u"lustre"_s, u"davfs"_s,
        u"vboxsf"_s, u"vmhgfs"_s,  u"sshfs"_s,
    };
    const QString t = type.trimmed().toLower();
    // "fuseblk" neither equals "fuse" nor starts with "fuse.", so a local block device's FUSE
    // mount is not counted.
    return network.contains(t) || t == u"fuse"_s || t.startsWith(u"fuse."_s);
}

QString fromMountInfo(const QByteArray &mountInfo, const QString &path)
{
    QString best;
    qsizetype bestLength = -1;
    for (const QByteArray &line : mountInfo.split('\n')) {
        // ID parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        // The lone "-" ends the optional fields, and the type follows it. A line with fewer than
        // the six fixed fields before the dash, with no dash, or with nothing after it is skipped;
        // so is the empty line after the last newline.
        const qsizetype dash = fields.indexOf(QByteArray("-"));
        if (fields.size() < 5 || dash < 6 || dash + 1 >= fields.size())
            continue;
        const QString mountPoint = unescapeMountPoint(fields[4]);
        // Comparing with < rather than <= lets a later entry on the same mount point replace an
        // earlier one.
        if (!holds(mountPoint, path) || mountPoint.size() < bestLength)
            continue;
        bestLength = mountPoint.size();
        best = QString::fromUtf8(fields[dash + 1]);
    }
    return best;
}

QString fromStatfs(const QString &path)
{
    struct statfs info {};
    if (statfs(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // The width and sign of f_type differ between platforms, so only its low 32 bits are compared.
    switch (static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL) {
    case 0x6969UL: return u"nfs"_s;
    case 0x517BUL: return u"smbfs"_s;
    case 0xFF534D42UL: return u"cifs"_s;
    case 0xFE534D42UL: return u"smb3"_s;
    case 0x65735546UL: return u"fuse"_s;
    case 0x564CUL: return u"ncpfs"_s;
    case 0x5346414FUL: return u"afs"_s;
    case 0x73757245UL: return u"coda"_s;
    case 0x01021997UL: return u"9p"_s;
    case 0x00C36400UL: return u"ceph"_s;
    case 0xEF53UL: return u"ext4"_s;
    case 0x58465342UL: return u"xfs"_s;
    case 0x9123683EUL: return u"btrfs"_s;
    case 0x01021994UL: return u"tmpfs"_s;
    case 0x794C7630UL: return u"overlay"_s;
    case 0x9FA0UL: return u"proc"_s;
    default: return {};
    }
}

void setReader(std::function<QString(const QString &)> reader)
{
    // An empty function falls back to systemReader, so of() always has a reader to call.
    s_reader = reader ? std::move(reader) : std::function<QString(const QString &)>(systemReader);
}

}
