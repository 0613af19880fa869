# The covering design of the exported-files scripts: every pair of levels of
# any two factors in at least one cell, chosen greedily (each step takes the
# cell that covers most pairs not yet covered, the first of them on a tie),
# so that each run chooses the same cells.
import itertools


def pairwise_covering(cells, factors):
    def pairs(cell):
        return {(a, cell[a], b, cell[b]) for a, b in itertools.combinations(factors, 2)}

    uncovered = set().union(*(pairs(c) for c in cells))
    chosen = []
    while uncovered:
        best = max(cells, key=lambda c: len(pairs(c) & uncovered))
        chosen.append(best)
        uncovered -= pairs(best)
    return chosen
