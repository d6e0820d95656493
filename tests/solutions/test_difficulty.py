"""Tests of the difficulty measure (campaign_tools.difficulty) against levels whose difficulty a person can tell at a glance, and against the shipped campaign's last third.

Usage: python3 test_difficulty.py
"""
import os
import unittest
from campaign_tools import level, model, difficulty, parse_solution, read_map_file

HERE = os.path.dirname(os.path.abspath(__file__))
CAMPAIGN = os.path.join(HERE, '..', '..', 'data', 'levels', 'original levels')

def drawn(rows):
    """A model of a level drawn as in levels.py, solved, with its shortest solution."""
    m = model.of_level(level(99, 'drawn', 'a test', rows, 6))
    solution = m.search()
    assert solution is not None, rows
    return m, solution


# A flat floor with seven one-cell pits, each answered by a Down Block: long, and all of it read off
# the screen.
SEVEN_PITS = ["...................."] * 10 + [
    ".S................E.",
    "###.#.#.#.#.#.#.####",
    "###.#.#.#.#.#.#.####",
    "###.#.#.#.#.#.#.####",
    "###.#.#.#.#.#.#.####"]

# A shaft that closes at its foot, crossed on a Down Block; the teleport at the bottom right takes Pim
# back up. The exit is reached by falling down the shaft onto a Standing Block set from below.
UNMAKE_THE_BRIDGE = ["...................."] * 5 + [
    "##############......",
    ".S..........!.......",
    "#######.######......",
    "####E...######......",
    "#######..........1..",
    "#######.############",
    "#######.############",
    "#######.############",
    "#######.############",
    "####################"]


def shipped_chain():
    """(map, model, solution) of every shipped level, along the chain from level1.map."""
    out, next_map = [], 'level1.map'
    while next_map != 'end' and len(out) < 200:
        read = read_map_file(os.path.join(CAMPAIGN, next_map))
        assert read is not None, next_map
        with open(os.path.join(HERE, next_map[:-4] + '.sol')) as f:
            out.append((next_map, read[2], parse_solution(f.read())))
        next_map = read[1]
    return out


class difficulty_measure(unittest.TestCase):
    def test_seven_pits_are_easy_whatever_their_length_and_depth(self):
        # Open to the bottom, or closed so that a fall leaves Pim alive down there: a bridge each.
        for rows in (SEVEN_PITS, SEVEN_PITS[:-1] + ["####################"]):
            m, solution = drawn(rows)
            self.assertEqual(sum(a == 'down-block' for a in solution), 7)
            asks = difficulty(m, solution)
            self.assertEqual(asks['traps'], [])
            self.assertEqual(asks['unread'], [])

    def test_seven_pits_ask_less_than_a_level_that_needs_working_out(self):
        m, solution = drawn(SEVEN_PITS)
        pits = difficulty(m, solution)['score']
        m, solution = drawn(UNMAKE_THE_BRIDGE)
        asks = difficulty(m, solution)
        # The Standing Block in the shaft is set from below before the teleport takes Pim up again,
        # and the bridge that carried him over the shaft is taken down: both worked out, and
        # walking into the shaft before the block stands leaves him alive at its closed foot.
        self.assertEqual([a for _, a in asks['unread']], ['stand-block', 'down-block'])
        self.assertTrue(asks['traps'])
        self.assertGreater(asks['score'], pits)

    def test_seven_pits_ask_less_than_every_level_of_the_campaign_s_last_third(self):
        m, solution = drawn(SEVEN_PITS)
        pits = difficulty(m, solution)['score']
        chain = shipped_chain()
        n = len(chain)
        self.assertGreaterEqual(n, 3)
        for name, m, solution in chain[2 * (n // 3):]:
            asks = difficulty(m, solution)
            self.assertIsNotNone(asks, name)
            self.assertGreater(asks['score'], pits, name)

    def test_a_block_for_later_is_worked_out_and_a_bridge_is_read_off(self):
        # Up Block lifts onto a wall: read off. A Standing Block built to lean on: worked out.
        stair = ["...................."] * 11 + [".S....#.........E...", "####################"] + \
                ["####################"] * 2
        m, solution = drawn(stair)
        self.assertEqual(difficulty(m, solution)['unread'], [])
        lean = ["...................."] * 10 + ["..............E.....", ".S.......++++++++++.",
                                                "++++++++.++++++++++.", "++++++++.++++++++++.",
                                                "++++++++.++++++++++."]
        m, solution = drawn(lean)
        asks = difficulty(m, solution)
        self.assertEqual([a for _, a in asks['unread']], ['stand-block'])
        self.assertEqual(len(asks['lean']), 1)


if __name__ == '__main__':
    unittest.main()
