"""Tests of the campaign-wide rules of check_campaign.py (the curve, the finale, the hard levels, the lean, repeated solutions) on made-up campaigns.

Usage: python3 test_campaign_rules.py
"""
import contextlib
import io
import unittest
from check_campaign import curve_faults

# A campaign of fifteen levels that keeps every rule: (score, traps, lean) a level. Its thirds'
# medians are 1, 2 and 7; the last third holds five hard levels, the finale asks the most, two
# levels lean.
SOUND = [(0, 0, 0), (1, 0, 1), (1, 0, 0), (2, 1, 1), (1, 0, 0),
         (2, 0, 0), (2, 1, 0), (3, 1, 0), (1, 0, 0), (2, 0, 0),
         (5, 1, 0), (6, 2, 0), (7, 2, 0), (9, 3, 0), (12, 4, 0)]


def campaign(levels, same=()):
    """(map, what it asks) a level, as check_level gives it; the levels in `same` share one solution."""
    out = []
    for i, (score, traps, lean) in enumerate(levels):
        solution = ['left'] if i in same else ['right'] * (i + 1) + ['stand-block']
        out.append(('level%d.map' % (i + 1), {'score': score, 'traps': [(0, 'right', 'left')] * traps,
                                              'lean': [0] * lean, 'solution': solution}))
    return out


def changed(**levels):
    """SOUND with the levels named level<N> (1-based) replaced."""
    out = list(SOUND)
    for name, value in levels.items():
        out[int(name[5:]) - 1] = value
    return out


def faults_of(entries):
    with contextlib.redirect_stdout(io.StringIO()):
        return curve_faults(entries)


class campaign_rules(unittest.TestCase):
    def test_a_sound_campaign_passes(self):
        self.assertEqual(faults_of(campaign(SOUND)), [])

    def test_each_rule_catches_its_fault(self):
        cases = [
            # what is wrong, the campaign, a word of the one fault expected
            ('the middle third asks less than the first',
             campaign(changed(level1=(3, 1, 0), level3=(3, 1, 0), level5=(3, 1, 0))), 'middle third'),
            ('the last third asks no more than the middle',
             campaign(changed(**{'level%d' % i: (7, 0, 0) for i in range(6, 11)})), 'than the middle third'),
            ('the last third asks barely more than the first',
             campaign(changed(**{'level%d' % i: (5, 0, 0) for i in range(1, 11)})), 'more than the first third'),
            ('a level asks as much as the finale', campaign(changed(level14=(12, 3, 0))), 'not the hardest'),
            ('a hard-looking level without a trap', campaign(changed(level11=(5, 0, 0))), 'hard levels'),
            ('the lean in four levels', campaign(changed(level1=(0, 0, 1), level3=(1, 0, 1))), 'lean'),
            ('two levels with one solution', campaign(SOUND, same=(4, 9)), 'same actions'),
        ]
        for what, entries, word in cases:
            with self.subTest(what):
                faults = faults_of(entries)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(word, faults[0])

    def test_an_unmeasured_level_is_a_fault(self):
        entries = campaign(SOUND)
        entries[4] = (entries[4][0], None)
        faults = faults_of(entries)
        self.assertEqual(len(faults), 1)
        self.assertIn('level5.map', faults[0])


if __name__ == '__main__':
    unittest.main()
