"""A C++ source as the layer checks read it: its string literals and its code.

The checks look for SQL and engine words in what a program says to the
engine, in whatever form it is written: plain literals, literals with a
prefix (u"", u8"", L""), raw literals over several lines (R"(...)",
u"sql(...)sql"), and a statement split over several literals. Comments are
no code: they may speak of SQL.
"""

import re

PREFIXES = ("u8", "u", "U", "L")
RAW_OPEN = re.compile(r'R"([^()\\\s]{0,16})\(')


class Literal:
    """One string literal: the line it starts on and its text (the
    characters between the quotes, escapes as written)."""

    def __init__(self, line, text):
        self.line = line
        self.text = text

    def __repr__(self):
        return f"Literal({self.line}, {self.text!r})"


def read(text):
    """(literals, code): the string literals of a C++ source in order, and
    its code with comments left out and each literal written as "" (the
    lines kept where they were)."""
    literals = []
    code = []
    i, n, line = 0, len(text), 1

    def identifier_before(position):
        start = position
        while start > 0 and (text[start - 1].isalnum() or text[start - 1] == "_"):
            start -= 1
        return text[start:position]

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            code.append(c)
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            newlines = text.count("\n", i, end)
            line += newlines
            code.append("\n" * newlines)
            i = end
        elif c == '"':
            word = identifier_before(i)
            raw = RAW_OPEN.match(text, i - 1) if word.endswith("R") and word[:-1] in PREFIXES + ("",) else None
            if raw:
                closing = ")" + raw.group(1) + '"'
                start = raw.end()
                end = text.find(closing, start)
                end = n if end < 0 else end
                literals.append(Literal(line, text[start:end]))
                newlines = text.count("\n", i, end)
                line += newlines
                code.append('""' + "\n" * newlines)
                i = min(n, end + len(closing))
            else:
                j = i + 1
                while j < n and text[j] != '"' and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                literals.append(Literal(line, text[i + 1:j]))
                code.append('""')
                i = j + 1
        elif c == "'":
            word = identifier_before(i)
            if word and word not in PREFIXES:
                # A digit separator (1'000), not a character.
                code.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            code.append("''")
            i = j + 1
        else:
            code.append(c)
            i += 1
    return literals, "".join(code)


def read_file(path):
    with open(path, encoding="utf-8", errors="replace") as stream:
        return read(stream.read())
