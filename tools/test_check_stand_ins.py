#!/usr/bin/env python3
"""Shows that check_stand_ins.py reads its two sources as meant: the names of the injector's table and no
other text of the source, and the list of calls left alone with the faults a hand-kept list gets. Its reading
of the images is shown by the ctests that run it on them (cmake/Windows.cmake)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_stand_ins  # noqa: E402

SOURCE = '''
HANDLE WINAPI OnCreateFileW(LPCWSTR name)
{
    const Verdict verdict = ledger->BeginOnPath("CreateFile", name, kAll);
}

const struct {
    const char* name;
    FARPROC standIn;
} StandIns[] = {
    {"CreateFileW", Procedure(OnCreateFileW)},
    { "ReadFile",Procedure(OnReadFile)},
};

const Entry Others[] = {
    {"CloseHandle", nullptr},
};

FARPROC StandInFor(const char* name)
{
    return Lookup("NotAStandIn", name);
}
'''

LISTS = [
    ("comments and blank lines are skipped, a reason may hold spaces",
     "# calls\n\nGetLastError   the thread's last error, no file\nBitBlt\tdrawing\n",
     {"GetLastError": "the thread's last error, no file", "BitBlt": "drawing"}, []),
    ("a name without a reason is a fault",
     "GetLastError  no file\nCloseHandle\n",
     {"GetLastError": "no file", "CloseHandle": "CloseHandle"},
     ["LIST:2: CloseHandle is left alone without a reason"]),
    ("a name listed twice is a fault",
     "GetLastError  no file\nBitBlt  drawing\nGetLastError  again\n",
     {"GetLastError": "again", "BitBlt": "drawing"},
     ["LIST:3: GetLastError is listed twice"]),
]


def written(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    return path


class StandInsTest(unittest.TestCase):
    def test_only_the_table_names_stand_ins(self):
        with tempfile.TemporaryDirectory() as folder:
            self.assertEqual(check_stand_ins.stood_in(written(folder, "Hooks.cpp", SOURCE)),
                             {"CreateFileW", "ReadFile"})

    def test_a_source_without_the_table_stops_the_check(self):
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaises(SystemExit):
                check_stand_ins.stood_in(written(folder, "Hooks.cpp", SOURCE.replace("StandIns", "Hooks")))


class LeftAloneTest(unittest.TestCase):
    def test_lists(self):
        for what, text, calls, faults in LISTS:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                path = written(folder, "list.txt", text)
                found, complaints = check_stand_ins.left_alone(path)
                self.assertEqual(found, calls)
                self.assertEqual([c.replace(path, "LIST") for c in complaints], faults)


if __name__ == "__main__":
    unittest.main()
