#!/usr/bin/env python3
"""kalvinty-chart's iCalendar files as a calendar program reads them.

Each case runs the real program for --critical --format ics and for the same request in
JSON, reads the calendar with Debian's python3-icalendar and checks it against RFC 5545
(CRLF line ends, lines of at most 75 octets folded between characters, escaped text) and
against the JSON's critical days, which exporter_program_tests checks against the chart's
own JSON: one all-day event a critical day, its summary naming the cycles, UIDs that the
same request gives again, DTSTAMP the moment of the export in UTC.

    calendar_test.py KALVINTY_CHART
"""
import datetime
import json
import subprocess
import sys
import unittest

import icalendar

PROGRAM = ""

ENGLISH = {
    "cycles": {"physical": "physical", "psychic": "psychic", "intellectual": "intellectual"},
    "events": {
        "single": "Critical day ({})",
        "double": "Double critical day ({})",
        "treble": "Treble critical day ({})",
    },
    "description": "Day {} of life",
}
POLISH = {
    "cycles": {"physical": "fizyczny", "psychic": "psychiczny", "intellectual": "intelektualny"},
    "events": {
        "single": "Dzień krytyczny ({})",
        "double": "Podwójny dzień krytyczny ({})",
        "treble": "Potrójny dzień krytyczny ({})",
    },
    "description": "Dzień życia {}",
}

# Requests: the window of a chart, a year, a name that needs escaping and one that needs
# folding in the middle of its letters (in a Polish terminal of UTF-8 and of ISO 8859-2: the
# file is UTF-8 in both), the day of birth (treble), the calendar's last day (no day after it
# to end on), the longest span, and dates written as ISO 8601.
CASES = [
    ("WorkedExample", ["--birth", "7.5.1975", "--hour", "14", "--date", "5.3.2001"], "C"),
    ("Year", ["--birth", "7.5.1975", "--from", "1.1.2001", "--to", "31.12.2001"], "C"),
    ("Escaped", ["--birth", "7.5.1975", "--name", 'Anna, "Ania"; a\\b',
                 "--from", "1.11.2000", "--to", "31.12.2000"], "C"),
    ("PolishLongName", ["--birth", "29.2.1904", "--hour", "24", "--name", "Łucja Żółć " * 6,
                        "--from", "1.1.2004", "--to", "31.3.2004"], "pl_PL.UTF-8"),
    ("PolishAscii", ["--birth", "7.5.1975", "--name", "Łucja",
                     "--from", "1.1.2001", "--to", "31.3.2001"], "pl_PL"),
    ("DayOfBirth", ["--birth", "1.1.2000", "--date", "1.1.2000"], "C"),
    ("LastDay", ["--birth", "31.12.9999", "--date", "31.12.9999"], "C"),
    ("Century", ["--birth", "7.5.1975", "--from", "1.1.2000", "--to", "1.1.2100"], "C"),
    ("IsoDates", ["--birth", "1975-05-07", "--from", "2001-01-01", "--to", "2001-12-31"], "C"),
]


def run(args, locale):
    result = subprocess.run([PROGRAM, "--critical"] + args, capture_output=True,
                            env={"LANG": locale}, timeout=30, check=False)
    if result.returncode != 0:
        raise AssertionError(f"{args}: exit {result.returncode}: {result.stderr!r}")
    return result.stdout


def option(args, name):
    return args[args.index(name) + 1] if name in args else ""


class Calendar(unittest.TestCase):
    def test_files_are_rfc_5545_and_the_lists_critical_days(self):
        for name, args, locale in CASES:
            with self.subTest(name):
                self.check(args, locale)

    def check(self, args, locale):
        before = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
        raw = run(args + ["--format", "ics"], locale)
        after = datetime.datetime.now(datetime.timezone.utc)
        listed = json.loads(run(args + ["--format", "json"], locale))

        self.assertTrue(raw.endswith(b"\r\n"))
        self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"), "a line ends without CR")
        for line in raw.split(b"\r\n")[:-1]:
            self.assertLessEqual(len(line), 75, line)
            line.decode("utf-8")  # a fold never splits a character

        calendar = icalendar.Calendar.from_ical(raw)
        self.assertEqual(calendar.errors, [])
        self.assertEqual(str(calendar["VERSION"]), "2.0")
        self.assertTrue(str(calendar["PRODID"]).startswith("-//Kalvinty//kalvinty-chart "))
        events = calendar.walk("VEVENT")
        days = [day for day in listed["criticalDays"] if day["date"] is not None]
        self.assertEqual(len(events), len(days))

        words = POLISH if locale.startswith("pl") else ENGLISH
        person = option(args, "--name")
        uids = set()
        for event, day in zip(events, days):
            self.assertEqual(event.errors, [])
            start = event.decoded("DTSTART")
            self.assertIs(type(start), datetime.date, "an all-day event")
            self.assertEqual(start.isoformat(), day["date"])
            if day["date"] == "9999-12-31":
                # The next day has no date: the event lasts its day by its duration.
                self.assertNotIn("DTEND", event)
                self.assertEqual(event.decoded("DURATION"), datetime.timedelta(days=1))
            else:
                self.assertEqual(event.decoded("DTEND"), start + datetime.timedelta(days=1))
                self.assertNotIn("DURATION", event)
            cycles = ", ".join(words["cycles"][cycle] for cycle in day["cycles"])
            summary = words["events"][day["multiplicity"]].format(cycles)
            self.assertEqual(str(event["SUMMARY"]), f"{person}: {summary}" if person else summary)
            self.assertEqual(str(event["DESCRIPTION"]), words["description"].format(day["n"] + 1))
            self.assertEqual(str(event["TRANSP"]), "TRANSPARENT")
            stamp = event.decoded("DTSTAMP")
            self.assertEqual(stamp.utcoffset(), datetime.timedelta(0))
            self.assertTrue(before <= stamp <= after, stamp)
            uids.add(str(event["UID"]))
        self.assertEqual(len(uids), len(events), "every UID once")

        again = icalendar.Calendar.from_ical(run(args + ["--format", "ics"], locale))
        self.assertEqual([str(event["UID"]) for event in again.walk("VEVENT")],
                         [str(event["UID"]) for event in events], "a later export")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
