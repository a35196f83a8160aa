// SPDX-License-Identifier: GPL-3.0-or-later
// The LaTeX library: font commands, sectioning, lists and other environments, maths, references
// and floats. Hints name the package a command needs when the kernel lacks it.
//
// An environment's body starts on the line after \begin, indented by blanks that TeX skips: the
// selection cannot follow a line break of the opening text. Verbatim text keeps every blank, so
// its environments leave the line breaks to Shift.
#include "Libraries.h"
#include "LibraryBuilder.h"

// Fills the caller's TTags with LaTeX entries, all of them through Text, since commands and
// environments have no common form that a name alone could describe. An entry belongs to the group
// opened last. Three shapes recur: a command whose brace is opened before the selection and closed
// after it, an environment whose begin and end lines surround it, and a mark put on one side only,
// where the other list is empty. Closing texts that need a new line start with an empty string,
// while no opening text ends in one.
void BuildLatexLibrary(TTags &Library)
{
    LibraryBuilder b(Library);

    b.Group("Text style", "Font commands: bold, emphasis, italics, typewriter and more");
    // Commands are raw strings so that the backslash stands for itself. In an ordinary literal the
    // \t of \textbf would turn into a tab. The text between the parentheses is inserted, here
    // \textbf{ before the selection and a brace after it.
    b.Text("Bold", "Bold type, for strong importance", {R"(\textbf{)"}, {"}"}, CtrlAlt('B'));
    b.Text("Emphasis", "Stressed words: italics, or upright inside italics", {R"(\emph{)"}, {"}"},
           CtrlAlt('I'));
    b.Text("Italic", "Italic type without the meaning of emphasis", {R"(\textit{)"}, {"}"});
    b.Text("Typewriter", "Monospaced type, as for code and file names", {R"(\texttt{)"}, {"}"});
    b.Text("Underline", "Underlined text; the line cannot break inside", {R"(\underline{)"}, {"}"});
    b.Text("Small capitals", "Small capital letters, as for names of authors", {R"(\textsc{)"},
           {"}"});
    b.Text("Slanted", "Slanted upright letters, a softer kind of italics", {R"(\textsl{)"}, {"}"});
    b.Text("Sans serif", "Letters without serifs", {R"(\textsf{)"}, {"}"});
    b.Text("Roman", "Upright serif letters inside other type", {R"(\textrm{)"}, {"}"});
    b.Text("Normal font", "The body font, whatever surrounds the selection", {R"(\textnormal{)"},
           {"}"});
    b.Text("Superscript", "Raised text outside maths, as in 1st", {R"(\textsuperscript{)"}, {"}"});
    b.Text("Subscript", "Lowered text outside maths", {R"(\textsubscript{)"}, {"}"});
    b.Text("Strikethrough", "Struck-through text (ulem package)", {R"(\sout{)"}, {"}"});
    // The command takes two arguments: the colour is complete, and the second brace is left open
    // for the selection. With late selected the result is \textcolor{red}{late}.
    b.Text("Colour", "Coloured text (xcolor); change red to the colour you want",
           {R"(\textcolor{red}{)"}, {"}"});
    // The bar is the delimiter: \verb takes everything up to the next one, so the selection must
    // contain neither a bar nor a line break.
    b.Text("Verbatim", "Code as typed, special characters and all; not inside arguments",
           {R"(\verb|)"}, {"|"});

    b.Group("Font size", R"(Sizes relative to the body text, from \tiny to \Huge)");
    // Size commands are switches, not commands with an argument: they act until the group ends.
    // The brace before the backslash opens that group, and without it the rest of the document
    // would change size. The blank ends the command name; without it, the word note would give
    // \tinynote, an undefined command.
    b.Text("Tiny", "The smallest size", {R"({\tiny )"}, {"}"});
    b.Text("Script size", "The size of subscripts", {R"({\scriptsize )"}, {"}"});
    b.Text("Footnote size", "The size of footnotes", {R"({\footnotesize )"}, {"}"});
    b.Text("Small", "A step smaller than the body text", {R"({\small )"}, {"}"});
    b.Text("Large", "A step larger than the body text", {R"({\large )"}, {"}"});
    b.Text("Larger", "Two steps larger than the body text", {R"({\Large )"}, {"}"});
    b.Text("Larger still", "Three steps larger than the body text", {R"({\LARGE )"}, {"}"});
    b.Text("Huge", "Four steps larger than the body text", {R"({\huge )"}, {"}"});
    b.Text("Largest", "The largest size", {R"({\Huge )"}, {"}"});

    b.Group("Sectioning", R"(Headings from \part down to \subparagraph)");
    b.Text("Part", "The largest division, above chapters or sections", {R"(\part{)"}, {"}"});
    b.Text("Chapter", "Chapter of a book or a report; articles have none", {R"(\chapter{)"}, {"}"});
    // LaTeX also copies the text of a numbered heading to the table of contents, so it has to be
    // something that can be typeset there again.
    b.Text("Section", "Heading of a main section", {R"(\section{)"}, {"}"}, CtrlAlt('H'));
    b.Text("Subsection", "Heading of a subsection", {R"(\subsection{)"}, {"}"});
    b.Text("Subsubsection", "Heading below a subsection", {R"(\subsubsection{)"}, {"}"});
    b.Text("Paragraph heading", "Heading run into its paragraph", {R"(\paragraph{)"}, {"}"});
    b.Text("Subparagraph heading", R"(Run-in heading below \paragraph)", {R"(\subparagraph{)"},
           {"}"});
    b.Text("Unnumbered chapter", "Chapter heading without a number or a contents line",
           {R"(\chapter*{)"}, {"}"});
    b.Text("Unnumbered section", "Section heading without a number or a contents line",
           {R"(\section*{)"}, {"}"});
    b.Text("Unnumbered subsection", "Subsection heading without a number or a contents line",
           {R"(\subsection*{)"}, {"}"});

    b.Group("Lists", "Bulleted, numbered and description lists, and their items");
    // With milk selected this gives \begin{itemize}, then an indented \item milk, then
    // \end{itemize} on a line of its own, which the empty string in the closing text brings about.
    b.Text("Bulleted list", "New itemize list with the selection as its first item",
           {R"(\begin{itemize})", R"(  \item )"}, {"", R"(\end{itemize})"});
    b.Text("Numbered list", "New enumerate list with the selection as its first item",
           {R"(\begin{enumerate})", R"(  \item )"}, {"", R"(\end{enumerate})"});
    // The selection lands inside the square brackets, so the closing text has to start with the
    // bracket that ends the term. The description is typed after it.
    b.Text("Description list", "New description list with the selection as its first term",
           {R"(\begin{description})", R"(  \item[)"}, {"]", R"(\end{description})"});
    // The blank is needed: TeX reads letters as part of a command name, so milk directly behind it
    // would become \itemmilk.
    b.Text("Item", "One item of a list", {R"(\item )"}, {});
    // The blank after the bracket is where the description begins.
    b.Text("Described item", "Item of a description list; the selection is its term", {R"(\item[)"},
           {"] "});
    // No \item is added, as the selection already has its own. The last opening line is just two
    // blanks, which indent the first selected line; the others keep their own indentation.
    b.Text("Bulleted list around items", R"(Puts selected \item lines in an itemize list)",
           {R"(\begin{itemize})", "  "}, {"", R"(\end{itemize})"});
    b.Text("Numbered list around items", R"(Puts selected \item lines in an enumerate list)",
           {R"(\begin{enumerate})", "  "}, {"", R"(\end{enumerate})"});

    b.Group("Environments", R"(Blocks between \begin and \end: quotations, alignment, code)");
    // The pattern for environments in this library: begin line, two blanks, selection, line break,
    // end line. TeX ignores blanks at the start of a line, so the indentation does not show in
    // print.
    b.Text("Quote", "Short quotation set off as an indented block", {R"(\begin{quote})", "  "},
           {"", R"(\end{quote})"});
    b.Text("Quotation", "Quotation of several paragraphs, their first lines indented",
           {R"(\begin{quotation})", "  "}, {"", R"(\end{quotation})"});
    b.Text("Verse", R"(Poetry; end each line with \\)", {R"(\begin{verse})", "  "},
           {"", R"(\end{verse})"});
    b.Text("Centred", R"(Lines centred on the page; end each line with \\)",
           {R"(\begin{center})", "  "}, {"", R"(\end{center})"});
    b.Text("Flush left", "Lines against the left margin, ragged on the right",
           {R"(\begin{flushleft})", "  "}, {"", R"(\end{flushleft})"});
    b.Text("Flush right", "Lines against the right margin, ragged on the left",
           {R"(\begin{flushright})", "  "}, {"", R"(\end{flushright})"});
    b.Text("Abstract", "Summary of an article, before its first section",
           {R"(\begin{abstract})", "  "}, {"", R"(\end{abstract})"});
    // At 0.45 of the text width, two of these boxes take up 0.9 of the line and leave a tenth for
    // the gap. Side by side they must not be separated by an empty line, which would start a new
    // paragraph.
    b.Text("Minipage", "Box of its own width, for text side by side",
           {R"(\begin{minipage}{0.45\textwidth})", "  "}, {"", R"(\end{minipage})"});
    // Here the opening text has no indented second line: two blanks in front of the selection
    // would be printed as part of the code.
    b.Text("Verbatim block", "Text as typed, in typewriter type; hold Shift",
           {R"(\begin{verbatim})"}, {R"(\end{verbatim})"});
    b.Text("Code listing", "Program code as typed (listings package); hold Shift",
           {R"(\begin{lstlisting})"}, {R"(\end{lstlisting})"});

    b.Group("Maths", "Formulas in the text and on lines of their own, and their parts");
    b.Text("Inline maths", "Formula in the running text", {"$"}, {"$"});
    // A raw string ends at a parenthesis followed by a quote, so the closing text, which is \)
    // itself, is written with two parentheses in a row.
    b.Text("Inline maths, parentheses", R"(Formula in the running text, written \( \))", {R"(\()"},
           {R"(\))"});
    // An empty line inside a displayed formula is an error in TeX, so neither the opening nor the
    // closing text contains one. The same holds for the equation and align entries below.
    b.Text("Displayed maths", "Formula on a line of its own, without a number", {R"(\[)", "  "},
           {"", R"(\])"});
    b.Text("Equation", "Numbered formula on a line of its own", {R"(\begin{equation})", "  "},
           {"", R"(\end{equation})"});
    b.Text("Unnumbered equation", "Formula on a line of its own (amsmath)",
           {R"(\begin{equation*})", "  "}, {"", R"(\end{equation*})"});
    b.Text("Aligned equations", R"(Numbered lines aligned at &, ended by \\ (amsmath))",
           {R"(\begin{align})", "  "}, {"", R"(\end{align})"});
    b.Text("Unnumbered aligned equations", "Lines aligned at &, without numbers (amsmath)",
           {R"(\begin{align*})", "  "}, {"", R"(\end{align*})"});
    // Unlike equation and align, cases and pmatrix do not start maths themselves. They go inside a
    // formula, for instance one made with Displayed maths.
    b.Text("Cases", R"(Choice of values in a formula: value & condition \\ (amsmath))",
           {R"(\begin{cases})", "  "}, {"", R"(\end{cases})"});
    b.Text("Matrix", R"(Matrix in parentheses: cells split by &, rows by \\ (amsmath))",
           {R"(\begin{pmatrix})", "  "}, {"", R"(\end{pmatrix})"});
    // The closing text ends the numerator and adds an empty pair of braces for the denominator:
    // a+b becomes \frac{a+b}{}.
    b.Text("Fraction", "Fraction; the selection is the numerator", {R"(\frac{)"}, {"}{}"});
    b.Text("Square root", "Square root of the selection", {R"(\sqrt{)"}, {"}"});
    b.Text("Text in maths", "Upright words inside a formula (amsmath)", {R"(\text{)"}, {"}"});
    b.Text("Bold maths", "Bold upright letters in a formula, as for vectors", {R"(\mathbf{)"},
           {"}"});
    b.Text("Blackboard bold", "Letters of number sets, as R and N (amssymb)", {R"(\mathbb{)"},
           {"}"});

    b.Group("References", "Footnotes, labels, cross-references, citations and links");
    b.Text("Footnote", "Footnote with the selection as its text", {R"(\footnote{)"}, {"}"});
    // A label takes the number of the last numbered thing before it, so it goes after the heading
    // or caption it names. The name must be the same, letter for letter, in \ref, \pageref and
    // \eqref.
    b.Text("Label", R"(Names this place for \ref; the selection is the name)", {R"(\label{)"},
           {"}"});
    b.Text("Reference", "Number of the labelled section, figure or table", {R"(\ref{)"}, {"}"});
    b.Text("Page reference", "Page of the label", {R"(\pageref{)"}, {"}"});
    b.Text("Equation reference", "Number of a labelled equation, in parentheses (amsmath)",
           {R"(\eqref{)"}, {"}"});
    b.Text("Citation", "Reference to a bibliography entry; the selection is its key", {R"(\cite{)"},
           {"}"});
    // The optional argument in square brackets comes before the key. The tilde keeps the page
    // number on the same line as its p.
    b.Text("Citation of a page", "Citation with a page; add the page after p.~", {R"(\cite[p.~]{)"},
           {"}"});
    b.Text("Link", "Link (hyperref); put the address in the first braces", {R"(\href{}{)"}, {"}"},
           CtrlAlt('K'));
    b.Text("Web address", "The selected address, typeset and linked (hyperref or url)",
           {R"(\url{)"}, {"}"});
    b.Text("Margin note", "Note in the margin beside the line", {R"(\marginpar{)"}, {"}"});
    // Entries are collected only if the preamble has \makeindex, and the index is printed where
    // \printindex stands.
    b.Text("Index entry", "Entry in the index (makeidx); shows nothing in the text", {R"(\index{)"},
           {"}"});

    b.Group("Figures and tables", "Floating figures and tables, captions and graphics");
    // The label comes after the caption because the caption is what gives the figure its number;
    // placed earlier, it would pick up the number of the section. The letters htbp allow the float
    // here, at the top, at the bottom or on a page of floats. \centering is used since a center
    // environment would add space above and below.
    b.Text("Figure", "Floating figure; the selection is its content",
           {R"(\begin{figure}[htbp])", R"(  \centering)", "  "},
           {"", R"(  \caption{})", R"(  \label{fig:})", R"(\end{figure})"});
    // The selection is the argument of \includegraphics, so the closing text starts with its brace
    // and not with a line break. The picture is scaled to the full width of the line.
    b.Text(
        "Figure of a picture", "Floating figure of a picture; the selection is the file",
        {R"(\begin{figure}[htbp])", R"(  \centering)", R"(  \includegraphics[width=\linewidth]{)"},
        {"}", R"(  \caption{})", R"(  \label{fig:})", R"(\end{figure})"});
    b.Text("Picture", "Picture from a file (graphicx); the selection is the file name",
           {R"(\includegraphics[width=\linewidth]{)"}, {"}"});
    b.Text("Table", R"(Floating table; the selection is its rows, as a & b \\)",
           {R"(\begin{table}[htbp])", R"(  \centering)", R"(  \caption{})", R"(  \label{tab:})",
            R"(  \begin{tabular}{ll})", "    "},
           {"", R"(  \end{tabular})", R"(\end{table})"});
    b.Text("Tabular", R"(Table in the text; the selection is its rows, as a & b \\)",
           {R"(\begin{tabular}{ll})", "  "}, {"", R"(\end{tabular})"});
    b.Text("Table row", R"(Ends the selected cells as a row: a & b \\)", {}, {R"( \\)"});
    // The cell counts as two columns, so its row needs one & fewer than the others. The c centres
    // it whatever the column letters say.
    b.Text("Spanning cell", "Cell across two columns", {R"(\multicolumn{2}{c}{)"}, {"}"});
    b.Text("Caption", "Caption of a figure or a table", {R"(\caption{)"}, {"}"});

    b.Group("Characters and breaks", "Ties, dashes, quotation marks, breaks and comments");
    // The tie takes the place of the blank, as in Figure~1. If an ordinary blank is left in front
    // of it, the line can still break there.
    b.Text("Tie", "~ before the selection: a space where the line may not break", {"~"}, {});
    b.Text("Thin space", R"(\, before the selection, as between a number and its unit)", {R"(\,)"},
           {});
    b.Text("En dash", "-- before the selection: the dash of ranges, as 9--5", {"--"}, {});
    b.Text("Em dash", "--- before the selection: a long dash", {"---"}, {});
    // The empty braces end the command name. Without them TeX would swallow the blank that follows
    // and set the next word right against the dots.
    b.Text("Ellipsis", R"(\ldots after the selection: three dots)", {}, {R"(\ldots{})"});
    b.Text("Double quotes", "Double quotation marks as TeX sets them: `` and ''", {"``"}, {"''"});
    b.Text("Single quotes", "Single quotation marks: ` and '", {"`"}, {"'"});
    b.Text("Line break", R"(\\ after the selection: the line ends, the paragraph goes on)", {},
           {R"(\\)"});
    // The empty string moves \newpage to the next line, unlike the line break above, which has to
    // stay at the end of its own line.
    b.Text("Page break", R"(\newpage on the line after the selection)", {}, {"", R"(\newpage)"});
    b.Text("No line break", "Keeps the selection on one line", {R"(\mbox{)"}, {"}"});
    // TeX drops the rest of the line from the % on, so with several lines selected only the first
    // becomes a comment.
    b.Text("Comment", "% before the selection: a comment to the end of the line", {"% "}, {});

    b.Group("Document", "The whole document, its preamble and its title");
    b.Text("Article", "Whole article with common packages; the selection is its body",
           {R"(\documentclass{article})", R"(\usepackage[T1]{fontenc})", R"(\usepackage{amsmath})",
            R"(\usepackage{graphicx})", R"(\usepackage{hyperref})", "", R"(\begin{document})",
            "  "},
           {"", R"(\end{document})"});
    b.Text("Document class", "Class of the document, as article, report or book",
           {R"(\documentclass{)"}, {"}"});
    b.Text("Package", "Loads a package; the selection is its name", {R"(\usepackage{)"}, {"}"});
    // \title, \author and \date print nothing; they store their text until \maketitle, which
    // stands in the body after them.
    b.Text("Title", R"(Title of the document, set by \maketitle)", {R"(\title{)"}, {"}"});
    b.Text("Author", R"(Author of the document, set by \maketitle)", {R"(\author{)"}, {"}"});
    b.Text("Date", R"(Date of the document; \today is the day it is typeset)", {R"(\date{)"},
           {"}"});
    b.Text("Input file", "Reads another file here; the selection is its name", {R"(\input{)"},
           {"}"});
    // \include starts a new page before and after the file, takes the name without .tex, and
    // cannot be used within an included file. \input does none of this and can be nested.
    b.Text("Include chapter", "Chapter file on pages of its own; the selection is its name",
           {R"(\include{)"}, {"}"});
}
