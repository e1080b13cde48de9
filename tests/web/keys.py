"""Key scripts (vellamor-headless(1)) as the key events of a real keyboard, for the
DevTools protocol's Input.dispatchKeyEvent: what a browser gets when a person types
them. {Ext:N}, {Chr:N} and {Close} have no key on a keyboard and are refused."""

import re

# name in the script: (KeyboardEvent.key, code, Windows key code, text)
NAMED = {
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Esc": ("Escape", "Escape", 27, None),
    "Space": (" ", "Space", 32, " "),
    "Tab": ("Tab", "Tab", 9, None),
    "Bksp": ("Backspace", "Backspace", 8, None),
    "Up": ("ArrowUp", "ArrowUp", 38, None),
    "Down": ("ArrowDown", "ArrowDown", 40, None),
    "Left": ("ArrowLeft", "ArrowLeft", 37, None),
    "Right": ("ArrowRight", "ArrowRight", 39, None),
    "PgUp": ("PageUp", "PageUp", 33, None),
    "PgDn": ("PageDown", "PageDown", 34, None),
    "Home": ("Home", "Home", 36, None),
    "End": ("End", "End", 35, None),
    "Ins": ("Insert", "Insert", 45, None),
    "Del": ("Delete", "Delete", 46, None),
    "LBrace": ("{", "BracketLeft", 219, "{"),
    "RBrace": ("}", "BracketRight", 221, "}"),
}
for n in range(1, 13):
    NAMED["F%d" % n] = ("F%d" % n, "F%d" % n, 111 + n, None)

SHIFT = 8
CTRL = 2


class Key:
    """One key typed: its press (with text when it types), and whether Shift is held."""

    def __init__(self, key, code, key_code, text, modifiers=0):
        self.key, self.code, self.key_code, self.text = key, code, key_code, text
        self.modifiers = modifiers

    def events(self):
        down = {"type": "keyDown" if self.text else "rawKeyDown", "key": self.key,
                "code": self.code, "windowsVirtualKeyCode": self.key_code,
                "modifiers": self.modifiers}
        if self.text:
            down["text"] = self.text
            down["unmodifiedText"] = self.text
        up = {"type": "keyUp", "key": self.key, "code": self.code,
              "windowsVirtualKeyCode": self.key_code, "modifiers": self.modifiers}
        return [down, up]


def char_key(c):
    if c.isalpha() and c.isascii():
        return Key(c, "Key" + c.upper(), ord(c.upper()), c)
    if c.isdigit():
        return Key(c, "Digit" + c, ord(c), c)
    return Key(c, "", 0, c)


def strip_notes(script):
    """The keys of a script file whose lines starting with "#" are notes."""
    return "".join(line for line in script.splitlines(True) if not line.startswith("#"))


def parse(script):
    """The keys of a script, repeats written out."""
    keys = []
    i = 0
    while i < len(script):
        c = script[i]
        i += 1
        if c in "\r\n":
            continue
        if c != "{":
            keys.append(char_key(c))
            continue
        end = script.index("}", i)
        body = script[i:end]
        i = end + 1
        count = 1
        m = re.fullmatch(r"(.*)\*(\d+)", body)
        if m:
            body, count = m.group(1), int(m.group(2))
        modifiers = 0
        if body.startswith("Shift+"):
            modifiers = SHIFT
            body = body[6:]
        if body.startswith("Ctrl+") and len(body) == 6 and body[5].isalpha():
            letter = body[5].lower()
            key = Key(letter, "Key" + letter.upper(), ord(letter.upper()), None, CTRL)
        elif body in NAMED:
            name, code, key_code, text = NAMED[body]
            key = Key(name, code, key_code, text, modifiers)
        else:
            raise ValueError("no keyboard key for {%s}" % body)
        keys.extend([key] * count)
    return keys
