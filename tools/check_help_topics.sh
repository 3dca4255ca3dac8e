#!/usr/bin/env bash
# Every help topic the program opens must have its anchor in the shipped help page: fails when a
# topic number of the code (a constant named ...Topic, a page's helpTopic(), a help call with a
# number) has no id="topic-N" in the page.
set -eu
src="${1:?usage: check_help_topics.sh SRC_DIR HELP_PAGE}"
page="${2:?usage: check_help_topics.sh SRC_DIR HELP_PAGE}"
topics=$( (grep -rhoE 'constexpr int [A-Za-z]*Topic = [0-9]+' --include='*.cpp' --include='*.h' "$src" || true
           grep -rhoE 'helpTopic\(\) const( override)? \{ return [0-9]+; \}' --include='*.cpp' --include='*.h' "$src" || true
           grep -rhoE '\b(m_)?help\([0-9]+\)' --include='*.cpp' --include='*.h' "$src" || true) |
          grep -oE '[0-9]+' | grep -vx '0' | sort -un)
if [ -z "$topics" ]; then
    echo "no help topics found under $src: the patterns of this check no longer match the code"
    exit 1
fi
missing=""
for topic in $topics; do
    grep -q "id=\"topic-$topic\"" "$page" || missing="$missing $topic"
done
if [ -n "$missing" ]; then
    echo "help topics without an anchor in $page:$missing"
    exit 1
fi
echo "every help topic has its anchor:" $topics
