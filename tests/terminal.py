"""What a terminal shows, from the bytes written to it: text, line ends, and the escapes the
checker writes (cursor moves, erasing, colours, synchronized updates). Each synchronized update
that ends leaves a frame: the screen as it is then, its rows parted by CR LF, blank rows at the
end left out."""
import re
import unicodedata

ESCAPE = re.compile(r"\x1b\[(\??)([0-9;]*)([A-Za-z])")


class Screen:
    def __init__(self, columns, rows):
        self.columns, self.rows = columns, rows
        self.cells = [[] for _ in range(rows)]
        self.row = self.column = 0
        self.frames = []
        self.overflows = 0  # lines wrapped by the terminal, or scrolled off its top

    def resize(self, columns, rows):
        self.columns, self.rows = columns, rows
        self.cells = (self.cells + [[] for _ in range(rows)])[:rows]
        self.row = min(self.row, rows - 1)

    def frame(self):
        rows = ["".join(cells).rstrip() for cells in self.cells]
        while rows and not rows[-1]:
            rows.pop()
        return "\r\n".join(rows)

    def put(self, char):
        if unicodedata.combining(char) and self.column > 0:
            line = self.cells[self.row]
            line[self.column - 1] = line[self.column - 1] + char
            return
        if self.column >= self.columns:  # the wrap a terminal defers to the next character
            self.overflows += 1
            self.line_end()
            self.column = 0
        line = self.cells[self.row]
        line.extend(" " * (self.column + 1 - len(line)))
        line[self.column] = char
        self.column += 1
        if unicodedata.east_asian_width(char) in "WF":
            line.extend(" " * (self.column + 1 - len(line)))
            line[self.column] = ""
            self.column += 1

    def line_end(self):
        if self.row + 1 < self.rows:
            self.row += 1
        else:  # the screen scrolls
            self.overflows += 1
            self.cells = self.cells[1:] + [[]]

    def escape(self, private, numbers, command):
        values = [int(n) if n else 0 for n in numbers.split(";")] if numbers else []
        if private:
            if command == "l" and values == [2026]:
                self.frames.append(self.frame())
            return
        if command == "H":
            row = values[0] if values else 1
            column = values[1] if len(values) > 1 else 1
            self.row = min(max(row, 1), self.rows) - 1
            self.column = min(max(column, 1), self.columns) - 1
        elif command == "J":
            if values and values[0] == 2:
                self.cells = [[] for _ in range(self.rows)]
            else:
                del self.cells[self.row][self.column:]
                for r in range(self.row + 1, self.rows):
                    self.cells[r] = []
        elif command == "K":
            if values and values[0] == 2:
                self.cells[self.row] = []
            else:
                del self.cells[self.row][self.column:]

    def ended(self):
        """A line end that a program writes as it ends, after its last round: no overflow."""
        self.column = 0

    def feed(self, text):
        at = 0
        while at < len(text):
            match = ESCAPE.match(text, at)
            if match:
                self.escape(*match.groups())
                at = match.end()
                continue
            char = text[at]
            at += 1
            if char == "\r":
                self.column = 0
            elif char == "\n":
                self.line_end()
            elif char >= " ":
                self.put(char)
