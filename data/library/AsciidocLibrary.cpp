// SPDX-License-Identifier: GPL-3.0-or-later
// The AsciiDoc library, as Asciidoctor reads it: inline formatting, section titles, admonitions,
// delimited blocks, lists, links, tables and macros.
//
// A delimiter line must stand alone, but the selection cannot follow a line break of the opening
// text, and anything put before it would show in the block. So delimited blocks leave their line
// breaks to Shift and say so; paragraph forms that need no delimiter lines are offered beside them.
#include "Libraries.h"
#include "LibraryBuilder.h"

// Fills the given library with AsciiDoc markup through one LibraryBuilder, group by group, with
// each Group call followed by the Text calls for its tags. A Text call gives a name, a
// description, the lines put before the selection and the lines put after it, and for a few tags a
// CtrlAlt key. The last opening line and the first closing line touch the selection directly,
// which decides where blanks and empty entries are needed. The letters B, I, H and K are each used
// once here, so a further key needs another letter.
void BuildAsciidocLibrary(TTags &Library)
{
    LibraryBuilder b(Library);

    b.Group("Text style", "Bold, italics, monospace, highlight and other inline formatting");
    b.Text("Bold", "Strong importance; shown in bold", {"*"}, {"*"}, CtrlAlt('B'));
    b.Text("Italic", "Stress or emphasis; shown in italics", {"_"}, {"_"}, CtrlAlt('I'));
    b.Text("Monospace", "Code, commands and file names in the running text", {"`"}, {"`"});
    // A single mark counts only at the edges of a word, so *B*old would stay as typed; the doubled
    // mark has no such limit.
    b.Text("Bold inside a word", "Unconstrained bold: works within a word, as **B**old", {"**"},
           {"**"});
    b.Text("Italic inside a word", "Unconstrained italics: works within a word", {"__"}, {"__"});
    b.Text("Monospace inside a word", "Unconstrained monospace: works within a word", {"``"},
           {"``"});
    b.Text("Literal monospace", "Monospace shown as typed, with no markup inside", {"`+"}, {"+`"});
    b.Text("Highlight", "Marked text, like a highlighter pen", {"#"}, {"#"});
    b.Text("Superscript", "Raised text, as in exponents; no blanks inside", {"^"}, {"^"});
    b.Text("Subscript", "Lowered text, as the 2 in H2O; no blanks inside", {"~"}, {"~"});
    // A role in brackets before # turns the highlight into a plain span with that role, so the
    // opening has the role and the closing only the #.
    b.Text("Underline", "Underlined text, through the underline role", {"[.underline]#"}, {"#"});
    b.Text("Strikethrough", "Struck-through text, through the line-through role",
           {"[.line-through]#"}, {"#"});
    // The backtick belongs inside the quote mark. The other way round, the text would be monospace
    // between straight quotes.
    b.Text("Double quotes", "Curved double quotes around the selection", {"\"`"}, {"`\""});
    b.Text("Single quotes", "Curved single quotes around the selection", {"'`"}, {"`'"});

    b.Group("Section titles", "Document title and section titles from == down to ======");
    // The blank after the signs is part of the markup: without it the line is ordinary text.
    // Nothing closes a title, as it ends with its line.
    b.Text("Document title", "Title on the first line of the document; one per document", {"= "},
           {});
    // The number of signs is the level plus one: level 1 has two, level 5 has six.
    b.Text("Section, level 1", "Title of a main section", {"== "}, {}, CtrlAlt('H'));
    b.Text("Section, level 2", "Title of a subsection", {"=== "}, {});
    b.Text("Section, level 3", "Title below level 2", {"==== "}, {});
    b.Text("Section, level 4", "Title below level 3", {"===== "}, {});
    b.Text("Section, level 5", "Lowest section level", {"====== "}, {});
    b.Text("Discrete heading", "Heading outside the sections, not in the contents",
           {"[discrete]", "== "}, {});
    // No blank may follow this dot; with one, the line would be a numbered item, as in the Lists
    // group.
    b.Text("Block title", "Title of the block, table or image on the next line", {"."}, {});

    b.Group("Admonitions", "Notes, tips and warnings set off from the text");
    b.Text("Note", "Paragraph of information to notice", {"NOTE: "}, {});
    b.Text("Tip", "Paragraph of advice", {"TIP: "}, {});
    b.Text("Important", "Paragraph the reader must not miss", {"IMPORTANT: "}, {});
    b.Text("Caution", "Paragraph about care to take", {"CAUTION: "}, {});
    b.Text("Warning", "Paragraph about a danger or a loss", {"WARNING: "}, {});
    // With Shift the result is four lines or more: [NOTE], ====, the selection, ====. The style
    // line makes a note of what is otherwise the example block below.
    b.Text("Note block", "Note of several paragraphs or blocks; hold Shift", {"[NOTE]", "===="},
           {"===="});
    b.Text("Warning block", "Warning of several paragraphs or blocks; hold Shift",
           {"[WARNING]", "===="}, {"===="});

    b.Group("Delimited blocks", "Blocks between delimiter lines; hold Shift as you insert them");
    // Opening and closing delimiters must be the same characters in the same number, so a change
    // to one list needs the same change in the other.
    b.Text("Listing", "Code or output shown as typed; hold Shift", {"----"}, {"----"});
    b.Text("Source code", "Program source; name its language as [source,python]; hold Shift",
           {"[source]", "----"}, {"----"});
    b.Text("Literal", "Text shown as typed in a fixed-width font; hold Shift", {"...."}, {"...."});
    b.Text("Quote", "Quotation set off as a block; hold Shift", {"____"}, {"____"});
    b.Text("Quote with source", "Quotation; add author and work after the comma; hold Shift",
           {"[quote,]", "____"}, {"____"});
    b.Text("Verse", "Poem or lyrics that keep their line breaks; hold Shift", {"[verse]", "____"},
           {"____"});
    b.Text("Sidebar", "Aside from the main text, in a box; hold Shift", {"****"}, {"****"});
    b.Text("Example", "Example set off in a frame; hold Shift", {"===="}, {"===="});
    b.Text("Collapsible", "Block that opens on a click; hold Shift", {"[%collapsible]", "===="},
           {"===="});
    // Exactly two hyphens; four would start a listing.
    b.Text("Open block", "Groups blocks, as for one list item; hold Shift", {"--"}, {"--"});
    b.Text("Passthrough", "Raw output, such as HTML, passed on unchanged; hold Shift", {"++++"},
           {"++++"});
    b.Text("Comment block", "Lines left out of the output; hold Shift", {"////"}, {"////"});

    b.Group("Paragraphs", "Paragraph styles, rules and breaks that need no delimiter lines");
    b.Text("Literal paragraph", "Shown as typed in fixed width: a blank starts its first line",
           {" "}, {});
    // Selecting Less is more gives "Less is more" on one line and "-- " on the next, where the
    // author's name is typed.
    b.Text("Quoted paragraph", "Quotation in double quotes; add its author after --", {"\""},
           {"\"", "-- "});
    // The blank before the plus is required, and the plus must be the last thing on its line.
    b.Text("Line break", "Hard break at the end of the selection's line", {}, {" +"});
    // The first empty entry ends the selection's line and the second leaves a blank line, so '''
    // stands alone after the paragraph without Shift.
    b.Text("Horizontal rule", "Thematic break after the selection's paragraph", {},
           {"", "", "'''"});
    b.Text("Page break", "New page after the selection's paragraph, in print", {}, {"", "", "<<<"});
    b.Text("Comment", "Line left out of the output", {"// "}, {});

    b.Group("Lists", "Items of bulleted, numbered, checklist and description lists");
    // The blank after the marker makes it an item; *word without it could begin bold text.
    // Repeating the marker sets the depth, as ** and .. do for level 2.
    b.Text("Bulleted item", "Item of a bulleted list", {"* "}, {});
    b.Text("Numbered item", "Item of a numbered list, numbered in order", {". "}, {});
    b.Text("Bulleted item, level 2", "Bulleted item under an item of a bulleted list", {"** "}, {});
    b.Text("Numbered item, level 2", "Numbered item under an item of a numbered list", {".. "}, {});
    b.Text("Checklist item", "Open task with a check box", {"* [ ] "}, {});
    b.Text("Checked item", "Done task with a ticked box", {"* [x] "}, {});
    b.Text("Description", "The selection as a term; its description follows ::", {}, {":: "});

    b.Group("Links and images", "Links, cross-references, anchors, images and footnotes");
    // The address belongs between the colon and the bracket, so the opening text is left without
    // it for the user to fill in.
    b.Text("Link", "Link; the selection is its text, put the address after link:", {"link:["},
           {"]"}, CtrlAlt('K'));
    // The caret must be the last character before the closing bracket to open a new window.
    b.Text("Link in new tab",
           "Link that opens in a new tab; put the address after link:", {"link:["}, {"^]"});
    b.Text("E-mail link", "Link that starts a message; put the address after mailto:", {"mailto:["},
           {"]"});
    b.Text("Cross-reference", "Link to an anchor or a section; the selection is its id", {"<<"},
           {">>"});
    b.Text("Anchor", "Names this place for cross-references; the selection is the id", {"[["},
           {"]]"});
    // Two colons make a block image that needs its own line; the single colon of the inline image
    // keeps it within the text.
    b.Text("Image", "Image on a line of its own; alt text selected, file after ::", {"image::["},
           {"]"});
    b.Text("Inline image",
           "Image in the running text; alt text selected, file after :", {"image:["}, {"]"});
    b.Text("Footnote", "Footnote with the selection as its text", {"footnote:["}, {"]"});
    b.Text("Index term", "Term in the index that also shows in the text", {"(("}, {"))"});

    b.Group("Tables", "Tables between |=== lines; | starts each cell");
    // The opening text supplies the first cell's bar: the selection "a | b" becomes the row "| a |
    // b". The empty closing entry ends that row, so the last |=== stands on its own line and no
    // Shift is needed.
    b.Text("Table", "Table; the selection is its first row, cells split by |", {"|===", "| "},
           {"", "|==="});
    // The option line must come directly before the table's first delimiter.
    b.Text("Table with heading", "Table whose first row, the selection, is its heading",
           {"[%header]", "|===", "| "}, {"", "|==="});
    b.Text("Cell", "Starts a cell of a table row", {"| "}, {});

    b.Group("Macros", "Keys, buttons, formulas, attributes and passthroughs");
    // An unescaped ] in the selection ends this and the other bracketed macros early.
    b.Text("Keyboard keys", "Keys to press, as Ctrl+T; needs the experimental attribute", {"kbd:["},
           {"]"});
    b.Text("Button", "Button of a program; needs the experimental attribute", {"btn:["}, {"]"});
    b.Text("Formula", "Formula in the running text; needs the stem attribute", {"stem:["}, {"]"});
    b.Text("Attribute", "Value of a document attribute; the selection is its name", {"{"}, {"}"});
    // Works within a line of text; the ++++ block above does the same for whole blocks.
    b.Text("Passthrough", "Passed to the output as it is, such as raw HTML", {"pass:["}, {"]"});
}
