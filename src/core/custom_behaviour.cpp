// placeholder: replaced by CustomBehaviour
