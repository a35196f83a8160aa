// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/GtkAccelerator.h"

#include "platform/VirtualKeyMap.h"

#include <QByteArray>

#include <optional>

#include <xkbcommon/xkbcommon.h>

namespace {

// Writes hot keys as GTK accelerator text and compares two such texts. For comparing, Parse turns
// each text into a Combination of modifier bits and one keysym, so order, aliases and letter case
// no longer count. Every modifier has a bit of its own, which lets them be joined with a bitwise
// or and compared as one number.
enum Modifier : unsigned
{
    ModShift = 1u << 0,
    ModControl = 1u << 1,
    ModAlt = 1u << 2,
    ModSuper = 1u << 3,
    ModHyper = 1u << 4,
    ModMeta = 1u << 5,
    ModMod2 = 1u << 6,
    ModMod3 = 1u << 7,
    ModMod5 = 1u << 8,
    ModRelease = 1u << 9,
};

struct Combination
{
    unsigned Modifiers = 0;
    xkb_keysym_t KeySym = XKB_KEY_NoSymbol;
};

// The modifier names GTK's parser takes, with the aliases the settings are written with; Mod4 is
// the Super key on every keymap GNOME ships.
std::optional<unsigned> ModifierOf(const QString &Name)
{
    static const struct
    {
        const char16_t *Name;
        unsigned Bit;
    } names[] = {
        {u"shift", ModShift},     {u"shft", ModShift},  {u"control", ModControl},
        {u"ctrl", ModControl},    {u"ctl", ModControl}, {u"primary", ModControl},
        {u"alt", ModAlt},         {u"mod1", ModAlt},    {u"super", ModSuper},
        {u"mod4", ModSuper},      {u"hyper", ModHyper}, {u"meta", ModMeta},
        {u"mod2", ModMod2},       {u"mod3", ModMod3},   {u"mod5", ModMod5},
        {u"release", ModRelease},
    };
    // The table holds lower-case names only, so the name is lowered before the lookup.
    const QString lower = Name.toLower();
    for (const auto &entry : names) {
        if (lower == QStringView(entry.Name))
            return entry.Bit;
    }
    return std::nullopt;
}

// Takes leading modifiers off one by one and reads the rest as the key. "<Primary><Alt>B" gives
// the bits 2 and 4, together 6, and the keysym of b, just as "<Alt><Control>b" does.
std::optional<Combination> Parse(const QString &Accelerator)
{
    QString rest = Accelerator.trimmed();
    Combination combination;
    while (rest.startsWith(u'<')) {
        const qsizetype close = rest.indexOf(u'>');
        if (close < 0)
            return std::nullopt;
        // An unknown or empty name refuses the whole text; skipping it would make the text equal
        // to a combination with fewer modifiers.
        const std::optional<unsigned> bit = ModifierOf(rest.mid(1, close - 1));
        if (!bit)
            return std::nullopt;
        combination.Modifiers |= *bit;
        rest = rest.mid(close + 1);
    }
    // Text with modifiers but no key, such as "<Control>", ends here as well.
    if (rest.isEmpty() || rest.compare(u"disabled", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QByteArray name = rest.toUtf8();
    const xkb_keysym_t keySym = xkb_keysym_from_name(name.constData(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (keySym == XKB_KEY_NoSymbol)
        return std::nullopt;
    combination.KeySym = xkb_keysym_to_lower(keySym);
    return combination;
}

} // namespace

QString GtkAccelerator(TShortCut ShortCut)
{
    // The low byte is the virtual key; the modifier flags lie above it and are tested one by one
    // below.
    const quint32 keySym = KeySymForVirtualKey(ShortCut & 0xFF);
    char name[64];
    if (keySym == 0 || xkb_keysym_get_name(keySym, name, sizeof name) <= 0)
        return QString();
    QString text;
    if (ShortCut & scShift)
        text += QStringLiteral("<Shift>");
    if (ShortCut & scCtrl)
        text += QStringLiteral("<Control>");
    if (ShortCut & scAlt)
        text += QStringLiteral("<Alt>");
    return text + QString::fromLatin1(name);
}

bool SameAccelerator(const QString &A, const QString &B)
{
    const std::optional<Combination> a = Parse(A);
    const std::optional<Combination> b = Parse(B);
    return a && b && a->Modifiers == b->Modifiers && a->KeySym == b->KeySym;
}
