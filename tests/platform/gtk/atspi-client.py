#!/usr/bin/python3
"""A small assistive-tool client of the GUI tests: reads and drives Cratewright's window through
the accessibility bus (AT-SPI), as a screen reader does. Each command waits for what it needs
(up to 30 s) and prints what it read; it exits with 1 when something is missing.

    atspi-client.py tree                    the window's tree, indented (roles and names)
    atspi-client.py set-text NAME TEXT      sets the text of the text field NAME; prints it back
    atspi-client.py rows                    every row of the table "Items", one name a line
    atspi-client.py press NAME              runs the "click" action of the push button NAME
    atspi-client.py row-center PREFIX       the screen position of the middle of the first row
                                            whose name starts with PREFIX: "X Y"
    atspi-client.py dialog NAME             the text fields of the dialog NAME: "name=text"
    atspi-client.py progress                the progress popup while it is shown: its texts and value
"""

import sys
import time

import pyatspi

TIMEOUT = 30


def fail(message):
    print("atspi-client: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(find, what):
    deadline = time.monotonic() + TIMEOUT
    while True:
        found = find()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            fail("no " + what)
        time.sleep(0.05)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "cratewright":
            return app
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(role, name):
    app = application()
    if app is None:
        return None
    for node in descendants(app):
        try:
            if node.getRole() == role and node.name == name:
                return node
        except Exception:  # an object that went away while we looked
            continue
    return None


def wait_find(role, name):
    return wait_for(lambda: find(role, name), "%s %r" % (role, name))


def tree():
    app = wait_for(application, "application")

    def show(node, depth):
        for child in node:
            if child is None:
                continue
            print("%s%s \"%s\"" % ("  " * depth, child.getRoleName(), child.name))
            show(child, depth + 1)

    print("application \"%s\"" % app.name)
    show(app, 1)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def set_text(name, value):
    field = wait_find(pyatspi.ROLE_ENTRY, name)
    field.queryEditableText().setTextContents(value)
    print(text_of(field))


def table_rows():
    table = wait_find(pyatspi.ROLE_TABLE, "Items")
    return [child for child in table if child is not None and child.getRole() == pyatspi.ROLE_TABLE_ROW]


def rows():
    for row in table_rows():
        print(row.name)


def press(name):
    button = wait_find(pyatspi.ROLE_PUSH_BUTTON, name)
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "click" not in names:
        fail("%r has no click action: %r" % (name, names))
    action.doAction(names.index("click"))


def row_center(prefix):
    row = next((r for r in table_rows() if r.name.startswith(prefix)), None)
    if row is None:
        fail("no row " + prefix)
    box = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print("%d %d" % (box.x + box.width // 2, box.y + box.height // 2))


def dialog(name):
    popup = wait_find(pyatspi.ROLE_DIALOG, name)
    for node in descendants(popup):
        if node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT):
            print("%s=%s" % (node.name, text_of(node)))


def progress():
    popup = wait_find(pyatspi.ROLE_DIALOG, "Generating bank")
    for node in descendants(popup):
        role = node.getRole()
        if role == pyatspi.ROLE_PROGRESS_BAR:
            value = node.queryValue()
            print("progress bar %s: %g of %g..%g" % (node.name, value.currentValue, value.minimumValue,
                                                      value.maximumValue))
        elif role == pyatspi.ROLE_LABEL:
            print("label " + node.name)
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            print("push button " + node.name)


def main(argv):
    if len(argv) < 2:
        fail("no command")
    command, args = argv[1], argv[2:]
    commands = {
        "tree": lambda: tree(),
        "set-text": lambda: set_text(args[0], args[1]),
        "rows": lambda: rows(),
        "press": lambda: press(args[0]),
        "row-center": lambda: row_center(args[0]),
        "dialog": lambda: dialog(args[0]),
        "progress": lambda: progress(),
    }
    if command not in commands:
        fail("unknown command " + command)
    commands[command]()


if __name__ == "__main__":
    main(sys.argv)
