#!/usr/bin/env bash
# The folder-to-folder include graph of the sources (tests, fuzz targets and benchmarks left out),
# one line an edge with its count of #include "..." lines, flagging each edge against the layers.
#   scripts/include-graph.sh           prints the graph
#   scripts/include-graph.sh --check   prints only the flagged edges; exits 1 when there are any
#   scripts/include-graph.sh --files   adds the including file and the header of each include
# A header included against the grain compiles (every target sees the whole tree), so this check,
# run as the native test include_graph, is what stops it.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}

# The layers, their ranks and flavours: layers.txt, the list the build reads too.
layers="$(grep -v '^#' layers.txt)"

sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard '*.cpp' '*.h' ':!tests/**' ':!fuzz/**' \
      ':!bench/**'
  else
    find . \( -path ./tests -o -path ./fuzz -o -path ./bench -o -path './build*' -o -path ./.git \) \
      -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||'
  fi
}

sources |
  while IFS= read -r file; do
    [[ -f $file ]] || continue
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
      while IFS= read -r header; do
        # Includes relative to the including file (none today) are resolved from its folder.
        [[ $header == */* ]] || header="$(dirname "$file")/$header"
        printf '%s %s\n' "$file" "$header"
      done
  done |
  awk -v layers="$layers" -v mode="$mode" '
    function folder(path) { sub(/\/[^\/]*$/, "", path); return path }
    BEGIN {
      n = split(layers, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (split(lines[i], f, " ") >= 3) { rank[f[1]] = f[2]; flavour[f[1]] = f[3] }
      }
    }
    function against(from, to) {
      if (!(from in rank)) return "not a layer: " from
      if (flavour[from] == "root") return ""
      if (!(to in rank)) return "not a layer: " to
      if (flavour[to] == "root") return "a composition root"
      if (rank[to] > rank[from]) return "upwards"
      if (flavour[to] != "portable" && flavour[to] != flavour[from])
        return flavour[to] " from " flavour[from]
      return ""
    }
    {
      from = folder($1); to = folder($2)
      if (from == to) next
      edge = from " -> " to
      count[edge]++
      files[edge] = files[edge] "\n      " $1 " -> " $2
      why[edge] = against(from, to)
      pair[from, to] = 1
    }
    END {
      flagged = 0
      for (edge in count) {
        order[++m] = edge
        split(edge, ends, " -> ")
        if (why[edge] == "" && ((ends[2], ends[1]) in pair)) why[edge] = "both ways"
      }
      # Sorted by name, so two runs compare line by line.
      for (i = 2; i <= m; i++) {
        e = order[i]
        for (j = i - 1; j >= 1 && order[j] > e; j--) order[j + 1] = order[j]
        order[j + 1] = e
      }
      for (i = 1; i <= m; i++) {
        edge = order[i]
        mark = why[edge] == "" ? "" : "   AGAINST THE LAYERS (" why[edge] ")"
        if (mark != "") flagged++
        if (mode == "--check" && mark == "") continue
        printf "%-45s %3d%s\n", edge, count[edge], mark
        if (mode == "--files") print substr(files[edge], 2)
      }
      printf "%d edges, %d against the layers\n", m, flagged
      if (mode == "--check" && flagged > 0) exit 1
    }'
