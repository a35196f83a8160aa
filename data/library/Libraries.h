// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TTags;

// The libraries that ship with Quilltag, each filled into a library of empty slots.

// HTML: the library that a first run loads.
void BuildDefaultLibrary(TTags &Library);
// CommonMark with the extensions of GitHub and pandoc.
void BuildMarkdownLibrary(TTags &Library);
void BuildLatexLibrary(TTags &Library);
void BuildBbcodeLibrary(TTags &Library);
void BuildAsciidocLibrary(TTags &Library);
