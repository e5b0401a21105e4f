#pragma once
// 发布试卷 of the wizard's workbench window: step 3 first, then the paper
// published with its header lines and, when chosen, a source line after
// every question.
namespace quorlin::workbench {
class PaperWorkbenchWindow;
}

namespace quorlin::wizard {

void publishWizardPaper(workbench::PaperWorkbenchWindow& window);

}  // namespace quorlin::wizard
