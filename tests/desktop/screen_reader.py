"""What a screen reader hears of the running dialog through AT-SPI, the desktop's
accessibility bus: the fields' names, which of them are editable and which read-only, and
the labels each is labelled by. Run by screen_reader_test.sh, which starts the bus and the
program; exits with 1 when the dialog is not as it should be."""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The fields by the names they are announced with, and the labels over them.
FIELDS = {
    "Data urodzenia, dzień": ["Data urodzenia", "dd        mm       rrrr"],
    "Data urodzenia, miesiąc": [],
    "Data urodzenia, rok": [],
    "Godzina urodzenia": ["Godzina"],
    "Data kalvintu, dzień": ["Data kalvintu", "dd        mm       rrrr"],
    "Data kalvintu, miesiąc": [],
    "Data kalvintu, rok": [],
    "Dni życia": ["Dni życia"],
    "Imię": ["Imię"],
}
READ_ONLY = {"Dni życia"}


def program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is not None and application.get_name() == "kalvinty":
            return application
    return None


def walk(node, found):
    if node is None:
        return
    if node.get_role() in (Atspi.Role.ENTRY, Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT):
        found[node.get_name()] = node
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), found)


def main():
    application = None
    for _ in range(100):
        application = program()
        if application is not None and application.get_child_count() > 0:
            break
        time.sleep(0.1)
    if application is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    fields = {}
    walk(application, fields)
    faults = []
    for name, labels in FIELDS.items():
        field = fields.get(name)
        if field is None:
            faults.append(f"no field named {name!r} (fields: {sorted(fields)})")
            continue
        states = field.get_state_set()
        editable = states.contains(Atspi.StateType.EDITABLE)
        read_only = states.contains(Atspi.StateType.READ_ONLY)
        want_read_only = name in READ_ONLY
        if read_only != want_read_only or editable == want_read_only:
            faults.append(f"{name!r}: editable {editable}, read-only {read_only}")
        heard = []
        for relation in field.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                heard += [relation.get_target(i).get_name()
                          for i in range(relation.get_n_targets())]
        if sorted(heard) != sorted(labels):
            faults.append(f"{name!r} is labelled by {heard}, not {labels}")
        print(f"{name}: {'read-only' if read_only else 'editable'}, labelled by {heard}")
    count = fields.get("Dni życia")
    if count is not None:
        shown = Atspi.Text.get_text(count, 0, Atspi.Text.get_character_count(count))
        if shown != "0":
            faults.append(f"'Dni życia' reads {shown!r}, not '0'")
    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
