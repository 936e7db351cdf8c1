"""What a terminal shows of what was written to it: the tests that read a pseudo-terminal judge
that, not the bytes that drew it."""
import re


def shown(text):
    """A carriage return goes back to the line's start, where what follows writes over it; ESC [ K
    erases to the line's end; a line end starts a new line. Other bytes are kept as they are."""
    lines, line, column = [], [], 0
    for part in re.split(r"(\r|\n|\x1b\[K)", text):
        if part == "\n":
            lines.append("".join(line))
            line, column = [], 0
        elif part == "\r":
            column = 0
        elif part == "\x1b[K":
            del line[column:]
        else:
            for character in part:
                line[column:column + 1] = [character]
                column += 1
    return "\n".join(lines + ["".join(line)])
