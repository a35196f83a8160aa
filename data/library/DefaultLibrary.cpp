// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML library that a first run loads, written to "Quilltag default.tag" by make_libraries.
// Regenerate the file through the target libraries after changing a group or a tag, and commit it.
//
// Every text is ASCII, so the file reads the same in any ANSI code page. Element names are lower
// case; the program converts them by its letter-case option when it inserts them. Slots are filled
// from "0" in each group, in the order written here.
#include "Libraries.h"
#include "LibraryBuilder.h"

// Fills the caller's TTags with HTML entries; each goes into the group opened last, so moving a
// line past a Group call changes where it is filed. Three calls serve three kinds of markup.
// Element takes a bare element name and its attributes, Void does the same for elements that have
// no end tag in HTML, and Text takes the opening and closing text written out, for skeletons of
// several lines, nested tags, entities and the comment. Empty attribute values are places for the
// user to fill in, while values that make the entry what it is, such as the type of an input, are
// given.
void BuildDefaultLibrary(TTags &Library)
{
    LibraryBuilder b(Library);

    b.Group("Text style", "Inline phrases: emphasis, code, marks and small print");
    // The empty string stands for no attributes. It cannot be dropped here, because the shortcut
    // is the argument after it; entries without a shortcut simply end earlier.
    b.Element("Strong", "Important text; shown in bold", "strong", "", CtrlAlt('B'));
    b.Element("Emphasis", "Stressed words; shown in italics", "em", "", CtrlAlt('I'));
    b.Element("Bold", "Draws attention without extra importance", "b");
    b.Element("Italic", "Terms, titles of ships, foreign words, thoughts", "i");
    b.Element("Underline", "Unarticulated annotation, such as a misspelling", "u");
    b.Element("Strikethrough", "Text that is no longer accurate or relevant", "s");
    b.Element("Highlight", "Marked for reference, like a highlighter pen", "mark");
    b.Element("Small print", "Side comments, legal and copyright notes", "small");
    b.Element("Subscript", "Lowered text, as the 2 in H2O", "sub");
    b.Element("Superscript", "Raised text, as in exponents and footnote marks", "sup");
    b.Element("Code", "A fragment of computer code in the running text", "code");
    b.Element("Keyboard input", "Keys or text that the user types", "kbd");
    b.Element("Sample output", "Output of a program or a system", "samp");
    b.Element("Variable", "The name of a variable in maths or code", "var");
    b.Element("Inline quotation", "Short quotation; the browser adds the quote marks", "q");
    b.Element("Citation", "Title of a cited work: a book, a film, a song", "cite");
    // Attributes are written as they should stand in the start tag, quotes included, without the
    // element name or a blank in front.
    b.Element("Abbreviation", "Abbreviation; put the full form in title", "abbr", "title=\"\"");
    b.Element("Span with class", "Inline text to style through a class", "span", "class=\"\"");
    b.Element("Deleted text", "Text removed in an edit; usually struck through", "del");
    b.Element("Inserted text", "Text added in an edit; usually underlined", "ins");
    b.Element("Date or time", "Date or time; put the machine-readable form in datetime", "time",
              "datetime=\"\"");
    b.Element("Definition", "The term that the sentence around it defines", "dfn");

    b.Group("Headings", "Headings from h1, the title of the page, down to h6");
    b.Element("Heading 1", "Title of the page; use one per page", "h1");
    // A page has one h1 but many h2 headings, so the shortcut is on the one that gets repeated.
    b.Element("Heading 2", "Heading of a main section", "h2", "", CtrlAlt('H'));
    b.Element("Heading 3", "Heading of a subsection", "h3");
    b.Element("Heading 4", "Heading below level 3", "h4");
    b.Element("Heading 5", "Heading below level 4", "h5");
    b.Element("Heading 6", "Lowest heading level", "h6");
    b.Element("Heading group", "A heading together with its subtitle paragraphs", "hgroup");

    b.Group("Blocks", "Paragraphs, quotations, preformatted text and breaks");
    b.Element("Paragraph", "A paragraph of running text", "p", "", CtrlAlt('P'));
    b.Element("Division", "Block to style through a class; no meaning of its own", "div",
              "class=\"\"");
    b.Element("Block quotation", "A longer quotation set off as a block", "blockquote");
    // The same element may appear in several entries that differ in their attributes, as
    // blockquote does here and a and input do further down.
    b.Element("Quotation with source", "Block quotation; put the source address in cite",
              "blockquote", "cite=\"\"");
    b.Element("Preformatted", "Text shown as typed, with its blanks and line breaks", "pre");
    // Both tags stay in one string. Inside pre a line break counts as text, so one between the
    // code tag and the selection would show as an empty first line.
    b.Text("Code block", "Preformatted program code: code inside pre", {"<pre><code>"},
           {"</code></pre>"});
    // hr and br can hold no content and have no end tag, which is why they go through Void and the
    // selection is left standing after them.
    b.Void("Horizontal rule", "Thematic break between paragraphs; goes before the selection", "hr");
    b.Void("Line break", "Line break inside a paragraph; goes before the selection", "br");
    b.Element("Address", "Contact details for the page or an article", "address");
    // The summary has to be inside details, ahead of the content that opens and closes. The
    // closing text therefore ends the summary first, then leaves an empty paragraph for the hidden
    // part, then ends the box.
    b.Text("Disclosure box", "Box that opens on a click; the selection is its summary",
           {"<details>", "  <summary>"}, {"</summary>", "  <p></p>", "</details>"});

    b.Group("Page structure", "Sections that outline a page: header, main, footer");
    b.Element("Section", "A section on one theme, usually with a heading", "section");
    b.Element("Article", "Content that stands alone: a post, a story, a comment", "article");
    b.Element("Header", "Introduction or navigation of the page or a section", "header");
    b.Element("Footer", "Author, copyright and related links of the page or a section", "footer");
    b.Element("Navigation", "A block of the main navigation links", "nav");
    b.Element("Main content", "The main content of the page; use one per page", "main");
    b.Element("Aside", "Content beside the main flow, such as a sidebar", "aside");
    b.Element("Figure", "Image, diagram or listing referred to from the text", "figure");
    b.Element("Figure caption", "Caption of a figure; first or last inside it", "figcaption");
    b.Element("Search", "Search or filter controls of the page", "search");

    b.Group("Lists", "Bulleted, numbered and description lists");
    // With milk selected this gives three lines: the ul start tag, an li element indented by two
    // blanks with milk in it, and the ul end tag. The indentation is part of the strings.
    b.Text("Bulleted list", "New bulleted list with the selection as its first item",
           {"<ul>", "  <li>"}, {"</li>", "</ul>"});
    b.Text("Numbered list", "New numbered list with the selection as its first item",
           {"<ol>", "  <li>"}, {"</li>", "</ol>"});
    b.Element("List item", "One item of a bulleted or numbered list", "li");
    // Only the list itself is added, so the selection must already consist of li elements. For
    // plain words the entry Bulleted list does both.
    b.Element("Bulleted list around items", "Puts selected list items in a bulleted list", "ul");
    b.Element("Numbered list around items", "Puts selected list items in a numbered list", "ol");
    // The selection becomes the dt, and the closing text adds an empty dd below it, since a term
    // needs a description to follow.
    b.Text("Description list", "New description list with the selection as its first term",
           {"<dl>", "  <dt>"}, {"</dt>", "  <dd></dd>", "</dl>"});
    b.Element("Term", "A term in a description list", "dt");
    b.Element("Description", "The description of the term above it", "dd");

    b.Group("Links and media", "Links, images, pictures, video and audio");
    b.Element("Link", "Link; put the address in href", "a", "href=\"\"", CtrlAlt('K'));
    // With noopener the new page gets no window.opener, so its scripts have no handle on the page
    // that holds the link.
    b.Element("Link in new tab", "Link that opens in a new tab; noopener guards this page", "a",
              "href=\"\" target=\"_blank\" rel=\"noopener\"");
    b.Element("E-mail link", "Link that starts a message; add the address after mailto:", "a",
              "href=\"mailto:\"");
    // The attribute download stands without a value; the browser then takes the file name from the
    // address or from the server's reply.
    b.Element("Download link", "Link that saves the file instead of opening it", "a",
              "href=\"\" download");
    // Fill in alt for an image that carries meaning: screen readers skip an image whose alt is
    // empty, as they would an ornament.
    b.Void("Image", "Image with its address and a text for those who cannot see it", "img",
           "src=\"\" alt=\"\"");
    // The opening text stops inside the quotes of alt, and the closing text begins with the quote
    // and bracket that finish the img tag. A double quote in the selection would therefore end alt
    // too early. The source element must come before img, because the browser takes the first
    // source it can show and falls back to img.
    b.Text("Picture", "Image with a modern format first; the selection is its alt text",
           {"<picture>", "  <source srcset=\"\" type=\"image/webp\">", "  <img src=\"\" alt=\""},
           {"\">", "</picture>"});
    b.Void("Media source", "One file of a picture, video or audio and its type", "source",
           "src=\"\" type=\"\"");
    // Without controls the browser draws no play button or volume slider. What stands between the
    // tags is shown only by browsers that do not know the element.
    b.Element("Video", "Video player; the selection shows where video cannot play", "video",
              "src=\"\" controls");
    b.Element("Audio", "Audio player; the selection shows where audio cannot play", "audio",
              "src=\"\" controls");
    // An iframe needs its end tag even when nothing is inside, so it goes through Element and not
    // Void. Its title is what a screen reader announces for the frame.
    b.Element("Inline frame", "Another page inside this one, such as a map", "iframe",
              "src=\"\" title=\"\"");

    b.Group("Tables", "Table skeleton, rows, cells and their groups");
    // The caption must be the first thing inside table, so the selection goes there and all the
    // cells start empty. The head row and the body row have two cells each; to add a column, add
    // one cell to both.
    b.Text("Table", "Table with a head and a body; the selection is its caption",
           {"<table>", "  <caption>"},
           {"</caption>", "  <thead>", "    <tr><th></th><th></th></tr>", "  </thead>", "  <tbody>",
            "    <tr><td></td><td></td></tr>", "  </tbody>", "</table>"});
    b.Element("Table around rows", "Puts selected rows in a table", "table");
    b.Element("Row", "A row of cells", "tr");
    b.Element("Heading cell", "Heading of a column or a row", "th");
    b.Element("Data cell", "A cell of data", "td");
    // The three row groups wrap whole rows, not cells, and stand in the order thead, tbody, tfoot
    // after any caption.
    b.Element("Table head", "The rows that head the columns", "thead");
    b.Element("Table body", "The rows of data", "tbody");
    b.Element("Table foot", "Summary rows, such as totals", "tfoot");
    b.Element("Caption", "Title of a table; first inside the table", "caption");

    b.Group("Forms", "Forms, fields, buttons and their labels");
    // With method post the fields travel in the body of the request; with get they would be
    // appended to the address.
    b.Element("Form", "Form that sends its fields to the address in action", "form",
              "action=\"\" method=\"post\"");
    // The value of for must equal the id of the field. The text, e-mail and check box entries
    // below bring an empty id for this purpose.
    b.Element("Label", "Caption of a field; put the field's id in for", "label", "for=\"\"");
    // The input entries share one element, and type alone decides which control appears. A field
    // is sent under its name; one whose name stays empty is not sent at all.
    b.Void("Text field", "Single-line text input", "input", "type=\"text\" name=\"\" id=\"\"");
    b.Void("E-mail field", "Input that checks for an e-mail address", "input",
           "type=\"email\" name=\"\" id=\"\"");
    b.Void("Check box", "On or off choice", "input", "type=\"checkbox\" name=\"\" id=\"\"");
    // Buttons with the same name form one set in which choosing one clears the others, and value
    // tells the server which was chosen.
    b.Void("Radio button", "One choice of several with the same name", "input",
           "type=\"radio\" name=\"\" value=\"\"");
    b.Void("Submit button", "Button that sends the form; put its caption in value", "input",
           "type=\"submit\" value=\"\"");
    // The name belongs to select, not to its options. The first option has no value, so its own
    // text is sent; in options made with the next entry, value is sent instead.
    b.Text("Drop-down list", "New drop-down list with the selection as its first option",
           {"<select name=\"\">", "  <option>"}, {"</option>", "</select>"});
    b.Element("Option", "One choice of a drop-down list", "option", "value=\"\"");
    // The initial text of a textarea is its content, not an attribute, so the selection goes
    // between the tags. Blanks and line breaks there show up in the field.
    b.Element("Text area", "Multi-line text input; the selection is its first text", "textarea",
              "name=\"\" rows=\"4\" cols=\"40\"");
    // Inside a form a button without a type submits it, so type is set to button here to make a
    // click do nothing by itself.
    b.Element("Button", "Push button; the selection is its caption", "button", "type=\"button\"");
    b.Element("Field set", "Frame around related fields; a legend goes first", "fieldset");
    b.Element("Legend", "Title of a field set", "legend");

    b.Group("Document", "Page skeleton, head elements, scripts and comments");
    // The doctype must come first, or browsers fall back to quirks mode. The charset line stands
    // ahead of the title because the encoding has to be declared within the first 1024 bytes.
    // Change lang when the page is not in English.
    b.Text("HTML5 page", "Whole page with head and body; the selection is the body",
           {"<!DOCTYPE html>", "<html lang=\"en\">", "<head>", "  <meta charset=\"utf-8\">",
            "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
            "  <title></title>", "</head>", "<body>"},
           {"</body>", "</html>"});
    b.Element("Title", "Title of the page in the tab; belongs in head", "title");
    b.Void("Style sheet link", "Loads a style sheet file; belongs in head", "link",
           "rel=\"stylesheet\" href=\"\"");
    b.Void("Page description", "Summary of the page for search engines; belongs in head", "meta",
           "name=\"description\" content=\"\"");
    // A script element with src ignores any code between its tags, hence the advice to select
    // nothing. It still needs the end tag, so it is not a Void entry.
    b.Element("Script file", "Loads a script file; use it with nothing selected", "script",
              "src=\"\"");
    b.Element("Script", "Script code written in the page", "script");
    b.Element("Style", "Style sheet rules written in the page", "style");
    // The blanks inside the marks keep them apart from the text. The comment ends at the first
    // closing mark, so the selection must not contain one.
    b.Text("Comment", "Note in the source that the browser does not show", {"<!-- "}, {" -->"});

    b.Group("Characters", "Entities for reserved and typographic characters");
    // In this group an empty list decides the side: with no closing text the entity goes before
    // the selection, with no opening text it goes after. With 5 selected, the euro entry gives
    // &euro;5.
    b.Text("No-break space", "&nbsp; before the selection: keeps two words together", {"&nbsp;"},
           {});
    b.Text("Ampersand", "&amp; before the selection: the & sign itself", {"&amp;"}, {});
    b.Text("Less-than sign", "&lt; before the selection: the < sign itself", {"&lt;"}, {});
    b.Text("Greater-than sign", "&gt; before the selection: the > sign itself", {"&gt;"}, {});
    // Only the two brackets are turned into entities, and the selection stays as it is: with p
    // selected, the page shows a p tag as readable text.
    b.Text("Visible tag", "Shows the selection as a tag in the text, as <p>", {"&lt;"}, {"&gt;"});
    b.Text("Double quotes", "Typographic double quotes around the selection", {"&ldquo;"},
           {"&rdquo;"});
    b.Text("Single quotes", "Typographic single quotes around the selection", {"&lsquo;"},
           {"&rsquo;"});
    b.Text("Guillemets", "Angle quotes around the selection, as in French", {"&laquo;"},
           {"&raquo;"});
    b.Text("Em dash", "&mdash; before the selection: a long dash", {"&mdash;"}, {});
    b.Text("En dash", "&ndash; before the selection: the dash of ranges, as 9-5", {"&ndash;"}, {});
    // Here the opening list is the empty one, so the dots follow the selected word: and so on
    // becomes and so on&hellip;
    b.Text("Ellipsis", "&hellip; after the selection: three dots", {}, {"&hellip;"});
    b.Text("Soft hyphen", "&shy; before the selection: where a long word may break", {"&shy;"}, {});
    b.Text("Copyright sign", "&copy; before the selection", {"&copy;"}, {});
    b.Text("Registered sign", "&reg; after the selection", {}, {"&reg;"});
    b.Text("Trade mark sign", "&trade; after the selection", {}, {"&trade;"});
    b.Text("Euro sign", "&euro; before the selection", {"&euro;"}, {});
    b.Text("Multiplication sign", "&times; before the selection, as in 3 x 4", {"&times;"}, {});
}
