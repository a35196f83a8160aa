// SPDX-License-Identifier: GPL-3.0-or-later
// The Markdown library: CommonMark, the extensions of GitHub (tables, task lists, strikethrough,
// footnotes, alerts, maths) and a few that pandoc and Obsidian read. Every tag is a text tag.
#include "Libraries.h"
#include "LibraryBuilder.h"

// Fills the empty library it is given through one LibraryBuilder, which remembers the position
// reached. Each Group call moves on to the next group slot, and the Text calls after it take that
// group's tag slots in turn, so the order of the calls decides where a tag lands: one put in the
// middle moves the later tags of its group. The two lists of a call hold the lines before and
// after the selection, and an empty list adds nothing on that side. A change reaches the shipped
// file only when make_libraries writes it again.
void BuildMarkdownLibrary(TTags &Library)
{
    LibraryBuilder b(Library);

    b.Group("Text style", "Emphasis, strong, code and strikethrough in the running text");
    // B, I, H and K are the letters taken in this library; a second tag with one of them would ask
    // for the same combination.
    b.Text("Strong", "Important text; shown in bold", {"**"}, {"**"}, CtrlAlt('B'));
    b.Text("Emphasis", "Stressed words; shown in italics", {"*"}, {"*"}, CtrlAlt('I'));
    b.Text("Strong emphasis", "Bold and italic at once", {"***"}, {"***"});
    b.Text("Emphasis with underscores", "Italics with _; not inside a word, as in snake_case",
           {"_"}, {"_"});
    b.Text("Strong with underscores", "Bold with __; not inside a word", {"__"}, {"__"});
    b.Text("Inline code", "Code, commands and file names in the running text", {"`"}, {"`"});
    // The spaces keep a backtick at either edge of the code apart from the delimiters; CommonMark
    // drops one space from each side when it renders them.
    b.Text("Code with a backtick", "Inline code that itself holds a backtick", {"`` "}, {" ``"});
    b.Text("Strikethrough", "Text no longer accurate or relevant (GFM)", {"~~"}, {"~~"});
    b.Text("Highlight", "Marked text; Obsidian, markdown-it and others, not GFM", {"=="}, {"=="});
    b.Text("Subscript", "Lowered text, as the 2 in H2O, in inline HTML", {"<sub>"}, {"</sub>"});
    b.Text("Superscript", "Raised text, as in exponents, in inline HTML", {"<sup>"}, {"</sup>"});
    b.Text("Keyboard key", "A key to press, as Ctrl, in inline HTML", {"<kbd>"}, {"</kbd>"});

    b.Group("Headings", "ATX headings from # for the title down to ######");
    // The space after # belongs to the mark: without it CommonMark reads "#Title" as plain text.
    b.Text("Heading 1", "Title of the document; use one per document", {"# "}, {});
    b.Text("Heading 2", "Heading of a main section", {"## "}, {}, CtrlAlt('H'));
    b.Text("Heading 3", "Heading of a subsection", {"### "}, {});
    b.Text("Heading 4", "Heading below level 3", {"#### "}, {});
    b.Text("Heading 5", "Heading below level 4", {"##### "}, {});
    b.Text("Heading 6", "Lowest heading level", {"###### "}, {});
    // The empty first string ends the selection's line, so "Title" becomes "Title" with "===" on
    // the line below.
    b.Text("Heading 1, underlined", "Setext title: its one line underlined with =", {},
           {"", "==="});
    b.Text("Heading 2, underlined", "Setext section heading: its one line underlined with -", {},
           {"", "---"});

    b.Group("Blocks", "Quotations, code blocks, tables, rules and line breaks");
    // The mark is inserted once, in front of the first line only; further lines of the same
    // paragraph still count as quoted, but a blank line ends the quotation.
    b.Text("Block quote", "Quotation set off as a block; quotes the paragraph it starts", {"> "},
           {});
    b.Text("Nested block quote", "Quotation inside a quotation", {"> > "}, {});
    // The selection cannot follow a line break of the opening text, and a fence indented to
    // stand on a line of its own would take a space from every line of the code: the fences'
    // line breaks are left to Shift.
    b.Text("Code block", "Code as typed, between ``` fences on their own lines; hold Shift",
           {"```"}, {"```"});
    // The selection "Name" gives "| Name |  |", then the delimiter row and an empty row. GFM sees
    // a table only if the delimiter row has as many cells as the heading row.
    b.Text("Table", "Two-column table; the selection is its first heading", {"| "},
           {" |  |", "| --- | --- |", "|  |  |"});
    // "a | b" becomes "| a | b |", a row of two cells.
    b.Text("Table row", "The selection as a table row; split its cells with |", {"| "}, {" |"});
    // The blank line keeps the rule from underlining the paragraph as a heading.
    b.Text("Horizontal rule", "Thematic break after the selection's paragraph", {},
           {"", "", "---"});
    // One backslash once C++ has read the escape. It breaks the line only when a line break
    // follows it directly in the text.
    b.Text("Line break", "Hard break: the line after the selection starts a new line", {}, {"\\"});
    // CommonMark ends an HTML block at a blank line, so the empty strings let the details below
    // the summary be read as Markdown.
    b.Text("Collapsed section", "Details that open on a click; the selection is the summary",
           {"<details>", "<summary>"}, {"</summary>", "", "", "</details>"});
    b.Text("Comment", "Note in the source that is not shown", {"<!-- "}, {" -->"});

    b.Group("Lists", "Items of bulleted, numbered and task lists; definition lists");
    b.Text("Bulleted item", "Item of a bulleted list", {"- "}, {});
    b.Text("Numbered item", "Item of a numbered list; the first number sets the start", {"1. "},
           {});
    b.Text("Task", "Open task with a check box (GFM)", {"- [ ] "}, {});
    b.Text("Task done", "Done task with a ticked box (GFM)", {"- [x] "}, {});
    // Two spaces are the width of "- ", which puts the item inside the one above.
    b.Text("Bulleted item, level 2", "Bulleted item under an item of a bulleted list", {"  - "},
           {});
    // Three spaces are the width of "1. "; under an item such as "10. " a fourth is needed.
    b.Text("Numbered item, level 2", "Numbered item under an item of a numbered list", {"   1. "},
           {});
    b.Text("Definition", "The selection as a term, its definition below (pandoc)", {}, {"", ": "});

    b.Group("Links and images", "Links, web addresses, images and link references");
    b.Text("Link", "Link; the selection is its text, put the address in ()", {"["}, {"]()"},
           CtrlAlt('K'));
    // "docs" becomes [docs]( ""): the address goes in front of the space.
    b.Text("Link with title", "Link with a tooltip: the address, then the title in quotes", {"["},
           {"]( \"\")"});
    b.Text("Address as link", "The selected web address as a link", {"<"}, {">"});
    b.Text("E-mail link", "Link that starts a message; add the address after mailto:", {"["},
           {"](mailto:)"});
    b.Text("Link to a heading", "Link within the page; add the heading's anchor after #", {"["},
           {"](#)"});
    b.Text("Image", "Image; the selection is its alt text, put the address in ()", {"!["}, {"]()"});
    b.Text("Linked image", "Image that is a link: the image's address, then the link's", {"[!["},
           {"]()]()"});
    // The empty brackets make the text its own label, so it must match that of a link reference,
    // made by the next tag.
    b.Text("Reference link", "Link to the reference that the selected text names", {"["}, {"][]"});
    b.Text("Link reference", "Defines a link's address; the selection is its label", {"["},
           {"]: "});

    b.Group("Footnotes and maths", "Footnotes and TeX formulas, where the platform has them");
    b.Text("Footnote mark", "Footnote reference; the selection is its label, as 1", {"[^"}, {"]"});
    // Takes the same label as the mark: 1 gives "[^1]" there and "[^1]: " here.
    b.Text("Footnote text", "Starts the text of a footnote; the selection is its label", {"[^"},
           {"]: "});
    b.Text("Inline footnote", "Footnote written in place (pandoc, markdown-it)", {"^["}, {"]"});
    b.Text("Inline maths", "TeX formula in the running text (GitHub, pandoc, Obsidian)", {"$"},
           {"$"});
    b.Text("Display maths", "TeX formula set off as a block of its own", {"$$"}, {"$$"});

    b.Group("Alerts", "GitHub alerts: block quotes marked as a note, a tip or a warning");
    // The type stands alone on the first line, and the selection follows "> " on the second; the
    // other alerts differ only in the type.
    b.Text("Note", "Information the reader should notice even when skimming", {"> [!NOTE]", "> "},
           {});
    b.Text("Tip", "Advice that helps to do things better or more easily", {"> [!TIP]", "> "}, {});
    b.Text("Important", "Information the reader needs to reach the goal", {"> [!IMPORTANT]", "> "},
           {});
    b.Text("Warning", "Urgent information that needs attention to avoid problems",
           {"> [!WARNING]", "> "}, {});
    b.Text("Caution", "Risks or bad outcomes of an action", {"> [!CAUTION]", "> "}, {});
}
