// SPDX-License-Identifier: GPL-3.0-or-later
#include <qt_windows.h>

#include "core/store/RegistryStore.h"

#include "core/CoreLog.h"
#include "core/QuilltagError.h"

#include <QSet>

#include <cstring>
#include <utility>

#include <vector>

namespace {

// The system's words for a registry error.
QString ErrorText(LSTATUS Status)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(Status), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, length).trimmed()
                          : QStringLiteral("error %1").arg(Status);
    LocalFree(buffer);
    return text;
}

const wchar_t *Wide(const QString &Text)
{
    return reinterpret_cast<const wchar_t *>(Text.utf16());
}

class OpenKey
{
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (Handle)
            RegCloseKey(Handle);
    }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

    HKEY Handle = nullptr;
};

// The values of Key and its subkeys, their paths starting with Prefix.
LSTATUS ReadTree(HKEY Parent, const QString &Name, const QString &Prefix, IniValues &Values)
{
    OpenKey key;
    LSTATUS status = RegOpenKeyExW(Parent, Wide(Name), 0, KEY_READ, &key.Handle);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD subkeys = 0;
    DWORD longestSubkey = 0;
    DWORD values = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    status = RegQueryInfoKeyW(key.Handle, nullptr, nullptr, nullptr, &subkeys, &longestSubkey,
                              nullptr, &values, &longestName, &longestData, nullptr, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    std::vector<wchar_t> name(longestName + 1);
    std::vector<BYTE> data(longestData + sizeof(wchar_t));
    for (DWORD i = 0; i < values; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataSize = longestData;
        DWORD type = 0;
        status = RegEnumValueW(key.Handle, i, name.data(), &nameLength, nullptr, &type, data.data(),
                               &dataSize);
        if (status != ERROR_SUCCESS)
            return status;
        const QString valueName = QString::fromWCharArray(name.data(), nameLength);
        QString value;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            value = QString::fromWCharArray(reinterpret_cast<const wchar_t *>(data.data()),
                                            dataSize / sizeof(wchar_t));
            while (value.endsWith(QChar(u'\0')))
                value.chop(1);
        } else if (type == REG_DWORD && dataSize == sizeof(DWORD)) {
            DWORD number = 0;
            std::memcpy(&number, data.data(), sizeof number);
            value = QString::number(static_cast<int>(number));
        } else {
            qCWarning(lcCore, "the registry value \"%s\" of \"%s\" is no text; left out",
                      qPrintable(valueName), qPrintable(Name));
            continue;
        }
        Values.insert_or_assign(Prefix + valueName, value);
    }
    std::vector<wchar_t> subkey(longestSubkey + 1);
    for (DWORD i = 0; i < subkeys; ++i) {
        DWORD length = static_cast<DWORD>(subkey.size());
        status = RegEnumKeyExW(key.Handle, i, subkey.data(), &length, nullptr, nullptr, nullptr,
                               nullptr);
        if (status != ERROR_SUCCESS)
            return status;
        const QString child = QString::fromWCharArray(subkey.data(), length);
        status = ReadTree(key.Handle, child, Prefix + child + u'/', Values);
        if (status != ERROR_SUCCESS)
            return status;
    }
    return ERROR_SUCCESS;
}

// The key part of a path ("Tags/0/3" of "Tags/0/3/Name"), empty for a value of the store's key.
QString KeyOf(const QString &Path)
{
    const qsizetype slash = Path.lastIndexOf(u'/');
    return slash < 0 ? QString() : Path.left(slash);
}

QString NameOf(const QString &Path)
{
    return Path.mid(Path.lastIndexOf(u'/') + 1);
}

} // namespace

RegistryStore::RegistryStore(const QString &Key) : SubKey(Key) {}

QString RegistryStore::Location() const
{
    return QStringLiteral("HKEY_CURRENT_USER\\") + SubKey;
}

IniValues RegistryStore::Load(StoreAccess Mode, QString &Notice)
{
    Q_UNUSED(Mode)
    Q_UNUSED(Notice)
    IniValues values;
    const LSTATUS status = ReadTree(HKEY_CURRENT_USER, SubKey, QString(), values);
    if (status == ERROR_FILE_NOT_FOUND && values.empty())
        return values; // never stored: the defaults
    if (status != ERROR_SUCCESS) {
        qCWarning(lcCore, "cannot read the registry key \"%s\": %s", qPrintable(Location()),
                  qPrintable(ErrorText(status)));
        throw FileAccessError(QStringLiteral("The settings in the registry key \"%1\" cannot be "
                                             "read: %2")
                                  .arg(Location(), ErrorText(status)));
    }
    return values;
}

void RegistryStore::Save(const IniValues &Loaded, const IniValues &Values)
{
    const auto fail = [this](const QString &Key, LSTATUS Status) {
        const QString where = Key.isEmpty() ? Location() : Location() + u'\\' + Key;
        qCWarning(lcCore, "cannot write the registry key \"%s\": %s", qPrintable(where),
                  qPrintable(ErrorText(Status)));
        throw FileAccessError(
            QStringLiteral("Cannot write the settings to the registry key \"%1\": %2")
                .arg(where, ErrorText(Status)));
    };
    const auto registryKey = [this](const QString &Key) {
        QString path = SubKey;
        if (!Key.isEmpty())
            path += u'\\' + QString(Key).replace(u'/', u'\\');
        return path;
    };

    // Keys that hold nothing any more go whole, subkeys and all; the first of a branch is enough.
    QSet<QString> keysLeft;
    for (const auto &[path, value] : Values) {
        for (QString key = KeyOf(path); !key.isEmpty(); key = KeyOf(key))
            keysLeft.insert(key);
    }
    QSet<QString> keysGone;
    for (const auto &[path, value] : Loaded) {
        QString top;
        for (QString key = KeyOf(path); !key.isEmpty(); key = KeyOf(key)) {
            if (!keysLeft.contains(key))
                top = key;
        }
        if (!top.isEmpty())
            keysGone.insert(top);
    }
    for (const QString &key : keysGone) {
        const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, Wide(registryKey(key)));
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            fail(key, status);
    }
    const auto inGoneKey = [&keysGone](const QString &Path) {
        for (QString key = KeyOf(Path); !key.isEmpty(); key = KeyOf(key)) {
            if (keysGone.contains(key))
                return true;
        }
        return false;
    };
    for (const auto &[path, value] : Loaded) {
        if (Values.count(path) || inGoneKey(path))
            continue;
        const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, Wide(registryKey(KeyOf(path))),
                                                  Wide(NameOf(path)));
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            fail(KeyOf(path), status);
    }

    // Paths are sorted, so each key's values come together: the key is opened once for them.
    QString openName;
    OpenKey open;
    bool opened = false;
    for (const auto &[path, value] : Values) {
        const auto before = Loaded.find(path);
        if (before != Loaded.end() && before->second == value)
            continue;
        const QString key = KeyOf(path);
        if (!opened || key != openName) {
            if (open.Handle)
                RegCloseKey(std::exchange(open.Handle, nullptr));
            const LSTATUS status =
                RegCreateKeyExW(HKEY_CURRENT_USER, Wide(registryKey(key)), 0, nullptr, 0,
                                KEY_SET_VALUE, nullptr, &open.Handle, nullptr);
            if (status != ERROR_SUCCESS)
                fail(key, status);
            openName = key;
            opened = true;
        }
        const LSTATUS status =
            RegSetValueExW(open.Handle, Wide(NameOf(path)), 0, REG_SZ,
                           reinterpret_cast<const BYTE *>(value.utf16()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        if (status != ERROR_SUCCESS)
            fail(key, status);
    }
}
