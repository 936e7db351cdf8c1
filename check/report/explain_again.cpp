// What to explain again, said: each group's title and its sentence, as the screen shows them.
#include "report/explain_again.h"

#include "base/text.h"
#include "judge/lesson.h"
#include "report/explain.h"
#include "report/width.h"
#include "words/teacher_words.h"

#include <algorithm>

namespace check {

std::string names_listed(const Words &words, const std::vector<std::string> &names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? words.and_last : ", ") + names[i];
    }
    return text;
}

std::string group_sentence(const Words &words, const Group &group, const std::string &names)
{
    const TeacherWords &said = teacher_words(words);
    bool several = group.folders.size() > 1;
    switch (group.finding) {
    case Finding::slip: {
        Difference difference;
        difference.kind = Kind::layout;
        difference.slips = {group.slip};
        std::vector<std::string> sentences = slip_sentences(words, difference);
        return sentences.empty() ? "" : sentences.front();
    }
    case Finding::content: {
        Difference difference;
        difference.kind = Kind::content;
        difference.hint = group.hint;
        difference.line = group.line;
        difference.extra = group.extra;
        return content_sentence(words, difference);
    }
    case Finding::other_content:
        return fill(said.other_content, {std::to_string(group.line)});
    case Finding::compiler_error:
        return words.compiler_errors[group.compiler_error];
    case Finding::waits_for_key:
        return words.waits_for_key;
    case Finding::near_name:
        return fill(words.near_names[group.near_kind],
                    {printable(group.near_name), printable(group.near_target)});
    case Finding::fixed_results:
        return fill(words.notices[Notice::fixed_results], {programs[group.program].name});
    case Finding::nothing_to_judge:
        return fill(several ? said.nothing_to_judge_several : said.nothing_to_judge_one, {names});
    case Finding::identical:
        return fill(said.identical, {names});
    case Finding::verdict:
        if (group.tutor != nullptr) {
            return words.*group.tutor;
        }
        break;
    case Finding::count_:
        break;
    }
    return fill(said.verdict, {words.verdicts[group.verdict]});
}

std::string group_title(const Words &words, const Group &group, const std::string &names)
{
    if (group.program == no_program) {
        return "";
    }
    const TeacherWords &said = teacher_words(words);
    const char *program = programs[group.program].name;
    return group.folders.size() == 1
               ? fill(said.group_one, {program, names})
               : fill(said.group_several, {program, std::to_string(group.folders.size()), names});
}

std::vector<std::string> shown_names(const std::vector<FolderResult> &results, const Group &group)
{
    std::vector<std::string> names(group.folders.size());
    std::transform(group.folders.begin(), group.folders.end(), names.begin(),
                   [&](std::size_t folder) { return printable(shown_name(results[folder])); });
    return names;
}

std::string explain_again(const std::vector<FolderResult> &results, const Words &words,
                          std::size_t columns)
{
    std::vector<Group> groups = groups_of(results);
    if (groups.empty()) {
        return "";
    }
    auto line = [&](const std::string &text, std::size_t indent) {
        return columns == 0 ? std::string(indent, ' ') + text + "\n"
                            : wrapped_line(std::string(indent, ' ') + text, columns, indent);
    };
    std::string text = "\n" + line(teacher_words(words).explain_title, 0);
    for (const Group &group : groups) {
        std::string names = names_listed(words, shown_names(results, group));
        std::string title = group_title(words, group, names);
        std::string sentence = group_sentence(words, group, names);
        text += title.empty() ? line(sentence, 0) : line(title, 0) + line(sentence, 2);
    }
    return text;
}

} // namespace check
