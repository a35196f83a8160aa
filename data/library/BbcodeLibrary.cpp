// SPDX-License-Identifier: GPL-3.0-or-later
// The BBCode library: the tags that most forums share, and a few that only some have, said so in
// their hints. Tag names are lower case, which every forum accepts.
#include "Libraries.h"
#include "LibraryBuilder.h"

// Fills the caller's TTags through one LibraryBuilder, and the order of the calls is the
// structure: a Text call adds to the group that the last Group call opened. A Text call gives a
// name, a hint, and the opening and closing text as lists of lines, with the selection going
// between the two; a few add a shortcut. Where a tag takes a value, it is left empty after = for
// the user to type, unless the entry fixes it, as [color=red] does. Nothing is returned; the
// result is what Library holds afterwards.
void BuildBbcodeLibrary(TTags &Library)
{
    LibraryBuilder b(Library);

    b.Group("Text style", "Bold, italics, underline, strikethrough, sub- and superscript");
    b.Text("Bold", "Bold text, for what matters most", {"[b]"}, {"[/b]"}, CtrlAlt('B'));
    b.Text("Italic", "Italic text, for stress and titles", {"[i]"}, {"[/i]"}, CtrlAlt('I'));
    b.Text("Underline", "Underlined text", {"[u]"}, {"[/u]"});
    b.Text("Strikethrough", "Struck-through text; a few forums write [strike]", {"[s]"}, {"[/s]"});
    b.Text("Subscript", "Lowered text, as the 2 in H2O", {"[sub]"}, {"[/sub]"});
    b.Text("Superscript", "Raised text, as in exponents", {"[sup]"}, {"[/sup]"});
    b.Text("Inline code", "Code in the running text (XenForo and others)", {"[icode]"},
           {"[/icode]"});
    b.Text("Inline spoiler", "Words hidden until clicked (XenForo and others)", {"[ispoiler]"},
           {"[/ispoiler]"});

    b.Group("Colour, size and font", "Colour, size and typeface; the values vary by forum");
    // Only the opening tag carries the value; the closing one is the bare name. Filled in around
    // the word late, this gives [color=#cc0000]late[/color].
    b.Text("Colour", "Coloured text; put a colour name or #rrggbb after =", {"[color=]"},
           {"[/color]"});
    b.Text("Red", "Red text, as for a warning", {"[color=red]"}, {"[/color]"});
    b.Text("Size", "Text size after =: 1 to 7, a percentage or px, by forum", {"[size=]"},
           {"[/size]"});
    b.Text("Font", "Typeface; put its name after =, as Courier New", {"[font=]"}, {"[/font]"});

    b.Group("Alignment", "Alignment and indentation of paragraphs");
    b.Text("Centre", "Centred lines", {"[center]"}, {"[/center]"});
    b.Text("Left", "Lines against the left margin", {"[left]"}, {"[/left]"});
    b.Text("Right", "Lines against the right margin", {"[right]"}, {"[/right]"});
    b.Text("Justify", "Lines spread to both margins (XenForo and others)", {"[justify]"},
           {"[/justify]"});
    b.Text("Indent", "Indented paragraph (XenForo, vBulletin)", {"[indent]"}, {"[/indent]"});

    b.Group("Quotes and code", "Quotations, code, spoilers and text left as typed");
    b.Text("Quote", "Quotation set off as a block", {"[quote]"}, {"[/quote]"});
    b.Text("Quote with author", "Quotation; put the author's name after =", {"[quote=]"},
           {"[/quote]"});
    b.Text("Code", "Code in a box of its own, in fixed-width type, as typed", {"[code]"},
           {"[/code]"});
    b.Text("Code with language", "Code highlighted for the language after =, where supported",
           {"[code=]"}, {"[/code]"});
    b.Text("Spoiler", "Text hidden until the reader opens it", {"[spoiler]"}, {"[/spoiler]"});
    b.Text("Spoiler with title", "Hidden text; put the title of its button after =", {"[spoiler=]"},
           {"[/spoiler]"});
    // For writing about BBCode itself: [noparse][b]x[/b][/noparse] shows [b]x[/b] instead of a
    // bold x.
    b.Text("No BBCode", "Tags in the selection shown as typed; XenForo writes [plain]",
           {"[noparse]"}, {"[/noparse]"});

    b.Group("Lists", "Bulleted and numbered lists; [*] starts each item");
    // The empty string that starts the closing text puts [/list] on a line of its own. With milk
    // selected the result is three lines: [list], [*]milk and [/list].
    b.Text("Bulleted list", "New bulleted list with the selection as its first item",
           {"[list]", "[*]"}, {"", "[/list]"});
    b.Text("Numbered list", "New numbered list with the selection as its first item",
           {"[list=1]", "[*]"}, {"", "[/list]"});
    b.Text("Lettered list", "New list lettered a, b, c with the selection as its first item",
           {"[list=a]", "[*]"}, {"", "[/list]"});
    // There is no closing text because an item ends by itself at the next [*] or at the end of the
    // list.
    b.Text("List item", "One item; it goes inside a list", {"[*]"}, {});
    // The selection brings its own [*] marks, so the opening text adds none; the first item
    // follows [list] on the same line.
    b.Text("Bulleted list around items", "Puts selected [*] items in a bulleted list", {"[list]"},
           {"", "[/list]"});
    b.Text("Numbered list around items", "Puts selected [*] items in a numbered list", {"[list=1]"},
           {"", "[/list]"});

    b.Group("Links and images", "Links, e-mail addresses and images");
    b.Text("Link", "Link; the selection is its text, put the address after =", {"[url=]"},
           {"[/url]"}, CtrlAlt('K'));
    // Here the selection is both the address and the words shown; in the entry above it is only
    // the words.
    b.Text("Address as link", "The selected web address as a link", {"[url]"}, {"[/url]"});
    b.Text("E-mail address", "The selected e-mail address as a link", {"[email]"}, {"[/email]"});
    b.Text("E-mail link", "Link that starts a message; put the address after =", {"[email=]"},
           {"[/email]"});
    b.Text("Image", "Image; the selection is its address", {"[img]"}, {"[/img]"});
    // The closing tags come in the reverse order of the opening ones, so that the image lies
    // wholly inside the link. The target goes after [url=.
    b.Text("Linked image", "Image that is a link; the selection is the image's address",
           {"[url=][img]"}, {"[/img][/url]"});

    // On one line: many forums turn each line break inside a table into an empty line.
    b.Group("Tables", "Tables, rows and cells, where the forum has them");
    b.Text("Table", "New table with the selection as its first cell", {"[table][tr][td]"},
           {"[/td][/tr][/table]"});
    b.Text("Table around rows", "Puts selected rows in a table", {"[table]"}, {"[/table]"});
    b.Text("Row", "A row of cells", {"[tr]"}, {"[/tr]"});
    b.Text("Heading cell", "Heading of a column or a row", {"[th]"}, {"[/th]"});
    b.Text("Cell", "A cell of data", {"[td]"}, {"[/td]"});
}
